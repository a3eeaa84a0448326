#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst2.x/aeffectx.h>

// A VST2 instance's own effect structure, as JUCE's host hands it out, for
// the calls JUCE's hosting never makes; null for other formats.
inline AEffect* vst2EffectOf(juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVSTClient(const VSTClient& client) override
        {
            effect = reinterpret_cast<AEffect*>(client.getAEffectPtr());
        }
        AEffect* effect = nullptr;
    } visitor;
    plugin.getExtensions(visitor);
    return visitor.effect;
}
