#pragma once

// The web pages the editor opens in the default browser. Built when the
// module loads, never changed.

#include <juce_core/juce_core.h>

extern const juce::URL kHackFontLink;
extern const juce::URL kJuceLink;
extern const juce::URL kFftwLink; // the library that does this build's FFT work
extern const juce::URL kSteinbergLink;
extern const juce::URL kMerchLink;
