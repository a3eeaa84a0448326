#pragma once

// The editor's fifteen film-strip sliders and the four shadows that follow
// faders, one row each: what a slider is bound to, how it snaps and what it is
// drawn from. The editor builds every slider and shadow from its row; rows are
// found by component key.

#include "editor/LookAndFeel_Quillon.h"
#include "editor/SliderShadow.h"
#include "editor/TextureSlider.h"
#include "processor/SpoolieAudioProcessor.h"

#include <array>
#include <memory>
#include <string_view>

class SpoolieAudioProcessorEditor;

struct SliderRow
{
    const char* key;                                                     // component key
    std::unique_ptr<TextureSlider> SpoolieAudioProcessorEditor::*member; // where the editor keeps it
    juce::AudioParameterFloat* SpoolieAudioProcessor::*
        parameter;  // its row in the parameter table gives the double-click value
    float interval; // the slider snaps to this, not to the parameter's step
    juce::Slider::SliderStyle style;
    const char* const& filmstrip; // embedded PNG block
    int filmstripSize;
    int frames;
    double skewMidPoint; // 0: no skew
    int thumbWidth;      // 0: the strip's width
};

struct SliderShadowRow
{
    const char* key; // component key
    std::unique_ptr<SliderShadow> SpoolieAudioProcessorEditor::*member;
    const char* const& image; // embedded PNG block
    int imageSize;
    const char* sliderKey; // the fader it follows
};

constexpr int kSliderCount = 15;
constexpr int kSliderShadowCount = 4;

// In the order the editor creates them.
const std::array<SliderRow, kSliderCount>& sliderTable();
const std::array<SliderShadowRow, kSliderShadowCount>& sliderShadowTable();

// The row with this component key, or null.
const SliderRow* findSliderRow(std::string_view key);

// Built as the editor builds it: strip, look-and-feel, skew, thumb width, one
// poll so that it shows the parameter at once, and the component ID. Bounds,
// image offset and any shadow follower are the caller's.
std::unique_ptr<TextureSlider> makeTextureSlider(const SliderRow& row, SpoolieAudioProcessor& processor,
                                                 juce::LookAndFeel& lookAndFeel);

juce::Image sliderFilmstrip(const SliderRow& row);
