#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws TextureSliders from their film strips in place of the framework's
// vector drawing; everything else (the pop-up menu included) is V3's. The
// editor owns one, gives it to its sliders and its context menu, and never
// makes it the application's default. Message thread only.
class LookAndFeel_Quillon : public juce::LookAndFeel_V3
{
  public:
    LookAndFeel_Quillon() = default;
    ~LookAndFeel_Quillon() override = default;

    // A new Print Char 21 typeface for every font. Only the default
    // look-and-feel is asked for typefaces, so this decides no text in the editor.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    // Faders: the thumb picture at its own size; glitch sliders: the value's
    // frame scaled into the slider. The passed positions are ignored: the
    // value comes from the slider itself.
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    // No thumb indent, so a slider's track spans its whole component.
    int getSliderThumbRadius(juce::Slider& slider) override;

    // The value's frame at its own size, placed at the slider's imageOffset.
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

  private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeel_Quillon)
};
