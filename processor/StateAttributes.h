#pragma once

#include "processor/SpoolieAudioProcessor.h"

// One row of the saved state: the attribute, the parameter it holds, and the
// value a reader assigns when the attribute is missing. The fallbacks are not
// the defaults; old sessions rely on them, so they stay as they are.
struct StateAttribute
{
    const char* name;
    juce::AudioParameterFloat* SpoolieAudioProcessor::*floatParameter;   // real rows
    juce::AudioParameterChoice* SpoolieAudioProcessor::*choiceParameter; // integer rows
    double fallback;
};

inline constexpr const char* kStateTag = "VARNOK_XML";
inline constexpr int kNumStateAttributes = 18;
extern const StateAttribute kStateAttributes[kNumStateAttributes];
