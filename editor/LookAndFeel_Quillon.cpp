/*
 * Draws a slider only when it is a TextureSlider, taking the picture from the slider's film strip
 * instead of from the positions the framework passes in; any other slider given this look-and-feel
 * is left blank. The strip stacks its frames top to bottom, so frame n starts at source row n
 * times the frame height.
 */
#include "editor/LookAndFeel_Quillon.h"

#include "editor/TextureSlider.h"

#include "VarnokBinaryData.h"

juce::Typeface::Ptr LookAndFeel_Quillon::getTypefaceForFont(const juce::Font&)
{
    // Builds a new typeface from the embedded font data on every call; nothing is kept between
    // calls.
    return juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf,
                                                   size_t(BinaryData::PrintChar21_ttfSize));
}

void LookAndFeel_Quillon::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    auto* texture = dynamic_cast<TextureSlider*>(&slider);
    if (texture == nullptr)
        return;

    const auto& strip = texture->getFilmstrip();
    switch (texture->getSliderStyle())
    {
    // The whole strip is drawn at its own size, moved down by the slider's thumb offset; width and
    // height are not used.
    case juce::Slider::LinearVertical:
        // A fader's strip is a single frame: its thumb picture.
        g.drawImage(strip, x, y + texture->getVerticalThumbOffset(), strip.getWidth(), strip.getHeight(), 0, 0,
                    strip.getWidth(), strip.getHeight());
        break;
    case juce::Slider::LinearHorizontal:
    {
        // For example, frame 3 of a strip with 16-pixel frames reads source rows 48 to 63 and
        // scales that frame into width by height.
        const int frame = texture->getFrameIndex();
        g.drawImage(strip, x, y, width, height, 0, frame * texture->getFrameHeight(), texture->getFrameWidth(),
                    texture->getFrameHeight());
        break;
    }
    // Rotary styles arrive through drawRotarySlider; any other linear style draws nothing.
    default:
        break;
    }
}

int LookAndFeel_Quillon::getSliderThumbRadius(juce::Slider&)
{
    return 0;
}

void LookAndFeel_Quillon::drawRotarySlider(juce::Graphics& g, int x, int y, int, int, float, float, float,
                                           juce::Slider& slider)
{
    auto* texture = dynamic_cast<TextureSlider*>(&slider);
    if (texture == nullptr)
        return;

    // Drawn at frame size, so the slider's width and height do not scale the knob.
    const int w = texture->getFrameWidth();
    const int h = texture->getFrameHeight();
    const int frame = texture->getFrameIndex();
    g.drawImage(texture->getFilmstrip(), x + texture->imageOffset.x, y + texture->imageOffset.y, w, h, 0, frame * h, w,
                h);
}
