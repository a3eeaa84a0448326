#pragma once

// juce::AudioProcessor::setStateInformation returns nothing, so a format
// wrapper could not tell its host whether a state it handed on was applied.
// A processor that implements this restores through it, and the patched VST3
// wrapper (plugin/juce-patches) finds it with dynamic_cast and answers the
// host accordingly.
class CheckedStateRestore
{
  public:
    virtual ~CheckedStateRestore() = default;

    // Applies the state block and returns true, or refuses it, changes
    // nothing and returns false.
    virtual bool restoreState(const void* data, int sizeInBytes) = 0;
};
