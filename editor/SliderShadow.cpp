/*
 * Draws its picture at (component height minus picture height) times value; height 200, picture
 * 50, value 0.5 gives y 75.
 */
#include "editor/SliderShadow.h"

#include "editor/TruncateToInt.h"

SliderShadow::SliderShadow(juce::Image shadowImage) : image(std::move(shadowImage)) {}

void SliderShadow::paint(juce::Graphics& g)
{
    const int y = truncateToInt(float(getHeight() - image.getHeight()) * value);
    g.drawImageAt(image, 0, y);
}
