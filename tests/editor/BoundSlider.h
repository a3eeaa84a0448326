#pragma once

// One of the editor's sliders exactly as the user gets it: built from the
// editor's own slider table and sized as the embedded default layout sizes it
// (its hit area, with its picture at the layout's image offset), bound to a
// processor of its own.

#include "editor/EditorLayout.h"
#include "editor/HelpRowKeys.h"
#include "editor/LookAndFeel_Quillon.h"
#include "editor/SliderTable.h"
#include "editor/TextureSlider.h"
#include "processor/SpoolieAudioProcessor.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace editor_test
{
inline const SliderRow& sliderRow(const char* key)
{
    const auto* row = findSliderRow(key);
    if (row == nullptr)
        throw std::runtime_error(std::string("no slider ") + key);
    return *row;
}

inline juce::Image sliderImage(const SliderRow& row)
{
    return sliderFilmstrip(row);
}

// Where the embedded default layout puts the component of this key.
inline EditorLayout::Placement defaultPlacement(const std::string& key)
{
    static const auto layout = []
    {
        auto l = std::make_unique<EditorLayout>(helpRowKeys());
        l->load(EditorLayout::defaultDocument());
        return l;
    }();
    return layout->placementOf(key);
}

// The parameter's default as a plain value.
inline float plainDefault(const juce::AudioParameterFloat& parameter)
{
    const juce::AudioProcessorParameter& base = parameter;
    return parameter.convertFrom0to1(base.getDefaultValue());
}

// Sets a parameter's plain value as the host would.
inline void automate(juce::AudioParameterFloat& parameter, float plainValue)
{
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plainValue));
}

struct BoundSlider
{
    explicit BoundSlider(const char* key)
        : setup(sliderRow(key)), parameter(*(processor.*(setup.parameter))),
          slider(makeTextureSlider(setup, processor, lookAndFeel))
    {
        const auto placement = defaultPlacement(key);
        slider->setBounds(placement.bounds.withZeroOrigin());
        slider->imageOffset = placement.imageOffset;
    }

    // The host sets the parameter; the slider takes it at its next poll.
    void follow(float plainValue)
    {
        automate(parameter, plainValue);
        slider->timerCallback();
    }

    LookAndFeel_Quillon lookAndFeel; // outlives the slider
    SpoolieAudioProcessor processor;
    const SliderRow& setup;
    juce::AudioParameterFloat& parameter;
    std::unique_ptr<TextureSlider> slider;
};
} // namespace editor_test
