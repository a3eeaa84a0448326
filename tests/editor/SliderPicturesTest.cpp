// Pictures of a knob, a glitch slider and the self-care fader at a few values,
// saved into <build>/editor_pictures/ for a person to look at.

#include "BoundSlider.h"
#include "ComponentImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace editor_test;

namespace
{
struct PictureCase
{
    const char* key;
    const char* file; // without the .png
    std::vector<float> values;
};

class SliderPictures : public ::testing::TestWithParam<PictureCase>
{
};

// One sheet per slider: the slider at each value side by side on a grey
// ground, enlarged three times so single pixels can be seen.
TEST_P(SliderPictures, AreSaved)
{
    const auto& c = GetParam();
    BoundSlider bound(c.key);
    auto& slider = *bound.slider;
    constexpr int gap = 6;
    constexpr int scale = 3;
    const int cellWidth = slider.getWidth() + gap;
    juce::Image sheet(juce::Image::ARGB, cellWidth * int(c.values.size()) + gap, slider.getHeight() + 2 * gap, true);
    {
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(0xff808080));
        int x = gap;
        for (float v : c.values)
        {
            bound.follow(v);
            g.drawImageAt(paintComponent(slider), x, gap);
            x += cellWidth;
        }
    }
    EXPECT_TRUE(savePicture(sheet, c.file, scale));
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, SliderPictures,
    ::testing::Values(PictureCase{"Qualty Knob", "qualty_knob", {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}},
                      PictureCase{"DLTA Knob", "dlta_knob", {0.0f, 15.26f, 30.0f, 48.88f}},
                      PictureCase{
                          "Glitch Center Slider", "glitch_center_slider", {50.0f, 300.0f, 1000.0f, 3000.0f, 10000.0f}},
                      PictureCase{"Self Care Slider", "self_care_fader", {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}}));
} // namespace
