/*
 * Holds one table row per editor slider and builds sliders from those rows. sliderSetup finds a
 * row by its key, and makeSlider turns a row into a TextureSlider bound to a given processor. It
 * applies the settings in a fixed order and ends with one poll, so the slider already shows its
 * parameter's value. BoundSlider owns a look-and-feel, a processor and one such slider. Its member
 * order makes the first two exist before the slider is built and outlive it. automate and follow
 * stand in for the host changing a parameter and the slider's timer reading it back.
 */
#pragma once

// The editor's fifteen sliders as the window sets them up, with their
// components sized as the default layout sizes them, for tests that need a
// slider exactly as the user gets it.

#include "editor/LookAndFeel_Quillon.h"
#include "editor/TextureSlider.h"
#include "processor/SpoolieAudioProcessor.h"

#include "VarnokBinaryData.h"

#include <memory>
#include <string_view>

namespace editor_test
{
// One row of kSliderSetups, in the same column order as the table.
struct SliderSetup
{
    // Lookup key for sliderSetup, matched by its text, and also set as the slider's component ID.
    const char* key;
    // Pointer to a processor member, not to a parameter, so one static table serves any processor
    // instance.
    juce::AudioParameterFloat* SpoolieAudioProcessor::*parameter;
    // Plain-unit value passed to the TextureSlider constructor, for example -38 for the Noise
    // Knob.
    float doubleClickValue;
    float interval;
    juce::Slider::SliderStyle style;
    const char* const* image; // an embedded block
    // Byte count handed with *image to ImageCache::getFromMemory.
    int imageSize;
    // Frame count given to setFilmstrip: 1 for the faders, 91 for the knobs and 97 for the glitch
    // sliders.
    int frames;
    double skewMidPoint; // 0: no skew
    // 25 for the four glitch sliders; the rest keep the slider's own width.
    int thumbWidth;      // 0: the strip's width
    // Every row has x and y at 0, so only the width and height differ until a test moves the
    // slider.
    juce::Rectangle<int> size; // component size (the layout's hit area)
    // Copied onto the slider after its bounds are set, for example {0, 10} for the DLTA and Rate
    // knobs.
    juce::Point<int> imageOffset;
};

using SP = SpoolieAudioProcessor;
// Short names that keep the style column of the table narrow.
constexpr auto kVertical = juce::Slider::LinearVertical;
constexpr auto kKnob = juce::Slider::RotaryVerticalDrag;
constexpr auto kHorizontal = juce::Slider::LinearHorizontal;

// clang-format off
inline const SliderSetup kSliderSetups[] = {
    // key                     parameter              dbl-click interval style        image                                                   size                                                        frames skew  thumb  size            offset
    {"Self Care Slider",       &SP::selfCare,         100.0f,  0.1f,  kVertical,   &BinaryData::sanity_slider_handle_png,                  BinaryData::sanity_slider_handle_pngSize,                    1,  0.0,    0, {0, 0, 77, 115}, {0, 0}},
    {"Desync Low Slider",      &SP::desyncPhaseLow,   0.0f,    0.1f,  kVertical,   &BinaryData::Lslider_png,                               BinaryData::Lslider_pngSize,                                 1,  0.0,    0, {0, 0, 23, 128}, {0, 0}},
    {"Desync Mid Slider",      &SP::desyncPhaseMid,   0.0f,    0.1f,  kVertical,   &BinaryData::Mslider_png,                               BinaryData::Mslider_pngSize,                                 1,  0.0,    0, {0, 0, 23, 128}, {0, 0}},
    {"Desync High Slider",     &SP::desyncPhaseHigh,  0.0f,    0.1f,  kVertical,   &BinaryData::Hslider_png,                               BinaryData::Hslider_pngSize,                                 1,  0.0,    0, {0, 0, 23, 128}, {0, 0}},
    {"DLTA Knob",              &SP::desyncDelta,      15.26f,  0.01f, kKnob,       &BinaryData::delay_filmstrip_png,                       BinaryData::delay_filmstrip_pngSize,                        91,  0.0,    0, {0, 0, 51, 48},  {0, 10}},
    {"Short Knob",             &SP::shortAmount,      0.0f,    0.01f, kKnob,       &BinaryData::feedback_filmstrip_png,                    BinaryData::feedback_filmstrip_pngSize,                     91,  0.0,    0, {0, 0, 49, 50},  {0, 0}},
    {"Qualty Knob",            &SP::tapeQuality,      75.0f,   0.01f, kKnob,       &BinaryData::qualty_filmstrip_png,                      BinaryData::qualty_filmstrip_pngSize,                       91,  0.0,    0, {0, 0, 93, 89},  {0, 0}},
    {"Distortion Knob",        &SP::tapeDistortion,   4.53f,   0.01f, kKnob,       &BinaryData::distortion_filmstrip_png,                  BinaryData::distortion_filmstrip_pngSize,                   91,  0.0,    0, {0, 0, 49, 51},  {0, 0}},
    {"Rate Knob",              &SP::motor,            0.2f,    0.01f, kKnob,       &BinaryData::wow_filmstrip_png,                         BinaryData::wow_filmstrip_pngSize,                          91,  0.0,    0, {0, 0, 51, 48},  {0, 10}},
    {"Noise Knob",             &SP::noise,            -38.0f,  0.01f, kKnob,       &BinaryData::noise_filmstrip_png,                       BinaryData::noise_filmstrip_pngSize,                        91,  0.0,    0, {0, 0, 49, 50},  {0, 0}},
    {"Decode Knob",            &SP::decode,           0.0f,    0.01f, kKnob,       &BinaryData::decode_filmstrip_png,                      BinaryData::decode_filmstrip_pngSize,                       91,  0.0,    0, {0, 0, 32, 29},  {4, 0}},
    {"Glitch Length Slider",   &SP::glitchLength,     185.0f,  0.1f,  kHorizontal, &BinaryData::lngthslider_filmstrip_97frm_122x16frame_png, BinaryData::lngthslider_filmstrip_97frm_122x16frame_pngSize, 97,  0.0,   25, {0, 0, 122, 16}, {0, 0}},
    {"Glitch Prob Slider",     &SP::glitchResetProb,  10.0f,   0.1f,  kHorizontal, &BinaryData::probslider_filmstrip_97frm_122x16frame_png,  BinaryData::probslider_filmstrip_97frm_122x16frame_pngSize,  97,  0.0,   25, {0, 0, 122, 16}, {0, 0}},
    {"Glitch Center Slider",   &SP::glitchCenter,     1200.0f, 0.1f,  kHorizontal, &BinaryData::cntrslider_filmstrip_97frm_122x16frame_png,  BinaryData::cntrslider_filmstrip_97frm_122x16frame_pngSize,  97,  1000.0, 25, {0, 0, 122, 16}, {0, 0}},
    {"Glitch Width Slider",    &SP::glitchWidth,      3000.0f, 0.1f,  kHorizontal, &BinaryData::spwidslider_filmstrip_97frm_122x16frame_png, BinaryData::spwidslider_filmstrip_97frm_122x16frame_pngSize, 97,  5000.0, 25, {0, 0, 122, 16}, {0, 0}},
};
// clang-format on

inline const SliderSetup& sliderSetup(const char* key)
{
    // Linear search comparing text through string_view, so a key held in a different buffer still
    // matches, and the first equal row wins.
    for (const auto& s : kSliderSetups)
        if (std::string_view(key) == s.key)
            return s;
    // An unknown key trips JUCE's debug assertion. Without it, the first row (Self Care) is
    // returned silently.
    jassertfalse;
    return kSliderSetups[0];
}

inline juce::Image sliderImage(const SliderSetup& s)
{
    // The row stores the address of the embedded pointer, so it is dereferenced once before
    // decoding.
    return juce::ImageCache::getFromMemory(*s.image, s.imageSize);
}

// In the editor's order: strip, look-and-feel, skew, thumb width, one poll.
inline std::unique_ptr<TextureSlider> makeSlider(const SliderSetup& s, SpoolieAudioProcessor& processor,
                                                 LookAndFeel_Quillon& lookAndFeel)
{
    // processor.*(s.parameter) picks that member from this particular processor, so the slider
    // drives its parameter.
    auto slider = std::make_unique<TextureSlider>(processor.*(s.parameter), s.doubleClickValue, s.interval, s.style);
    slider->setFilmstrip(sliderImage(s), s.frames);
    slider->setLookAndFeel(&lookAndFeel);
    // Only a positive mid-point skews the range, for example 1000 for the Glitch Center Slider.
    if (s.skewMidPoint > 0.0)
        slider->setSkewFactorFromMidPoint(s.skewMidPoint);
    if (s.thumbWidth > 0)
        slider->thumbWidth = s.thumbWidth;
    // A single poll copies the parameter's current value into the slider, so it starts in step
    // without waiting for the timer.
    slider->timerCallback();
    slider->setComponentID(s.key);
    slider->setBounds(s.size);
    slider->imageOffset = s.imageOffset;
    return slider;
}

// The parameter's default as a plain value.
inline float plainDefault(const juce::AudioParameterFloat& parameter)
{
    // getDefaultValue is called through the base class, where it is public, and yields a
    // normalised 0..1 default.
    const juce::AudioProcessorParameter& base = parameter;
    // convertFrom0to1 maps that normalised default back into the parameter's plain range.
    return parameter.convertFrom0to1(base.getDefaultValue());
}

// Sets a parameter's plain value as the host would, and lets the slider poll it.
inline void automate(juce::AudioParameterFloat& parameter, float plainValue)
{
    // Normalises the plain value and sets it with host notification; the slider itself changes
    // only when it next polls.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plainValue));
}
// One slider bound to a processor of its own, set up as the editor sets it up.
struct BoundSlider
{
    // setup, parameter and slider are initialised in declaration order, after lookAndFeel and
    // processor are already constructed, so processor.*(setup.parameter) and makeSlider see live
    // objects.
    explicit BoundSlider(const char* key)
        : setup(sliderSetup(key)), parameter(*(processor.*(setup.parameter))),
          slider(makeSlider(setup, processor, lookAndFeel))
    {
    }

    // The host sets the parameter; the slider takes it at its next poll.
    void follow(float plainValue)
    {
        automate(parameter, plainValue);
        // Runs the poll now instead of waiting for the slider's timer.
        slider->timerCallback();
    }

    // Declared first, so it is destroyed last.
    LookAndFeel_Quillon lookAndFeel; // outlives the slider
    // Must come before parameter and slider, which both refer into it.
    SpoolieAudioProcessor processor;
    // Refers into the static table, so it stays valid for the program's life.
    const SliderSetup& setup;
    juce::AudioParameterFloat& parameter;
    // Declared last, so it is destroyed first, while the processor and look-and-feel it uses still
    // exist.
    std::unique_ptr<TextureSlider> slider;
};
} // namespace editor_test
