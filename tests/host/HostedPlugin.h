#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The built deliverables given on the command line: the shared library inside
// the VST3 bundle, and the VST2 module VARNOK.so.
extern juce::File gVst3Binary;
extern juce::File gVst2Binary;

// <bundle>/Contents/x86_64-linux/VARNOK.so -> <bundle>
inline juce::File vst3BundleOf(const juce::File& binary)
{
    return binary.getParentDirectory().getParentDirectory().getParentDirectory();
}

// The parameter with this display name, or null.
inline juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(100) == name)
            return p;
    return nullptr;
}
