#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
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

// Runs the host's message loop until done() holds or the time is up. The
// plug-in's own JUCE posts some notifications (a latency change, for one) to
// the host's run loop instead of calling back at once.
inline bool pumpMessagesUntil(const std::function<bool()>& done, int timeoutMs)
{
    struct Poll : juce::Timer
    {
        std::function<bool()> done;
        juce::uint32 deadline = 0;
        void timerCallback() override
        {
            if (done() || juce::Time::getMillisecondCounter() >= deadline)
            {
                stopTimer();
                juce::MessageManager::getInstance()->stopDispatchLoop();
            }
        }
    } poll;
    poll.done = done;
    poll.deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    poll.startTimer(5);
    juce::MessageManager::getInstance()->runDispatchLoop();
    return done();
}

// The VST3 format and the description of the built bundle, found once.
inline juce::VST3PluginFormat& hostedFormat()
{
    static juce::VST3PluginFormat format;
    return format;
}

inline const juce::PluginDescription* hostedDescription()
{
    static const std::unique_ptr<juce::PluginDescription> description = [] {
        juce::OwnedArray<juce::PluginDescription> found;
        hostedFormat().findAllTypesForFile(found, vst3BundleOf(gVst3Binary).getFullPathName());
        return found.size() == 1 ? std::make_unique<juce::PluginDescription>(*found[0]) : nullptr;
    }();
    return description.get();
}

// A new instance of the built plug-in, or null.
inline std::unique_ptr<juce::AudioPluginInstance> loadHostedPlugin(double rate, int block)
{
    const auto* description = hostedDescription();
    if (description == nullptr)
        return nullptr;
    juce::String error;
    return hostedFormat().createInstanceFromDescription(*description, rate, block, error);
}

// Sets a parameter by its plain value (the host speaks normalised values).
inline bool setPlainValue(juce::AudioPluginInstance& plugin, const juce::String& name, float value, float minimum,
                          float maximum)
{
    auto* p = findParameter(plugin, name);
    if (p == nullptr)
        return false;
    p->setValueNotifyingHost((value - minimum) / (maximum - minimum));
    return true;
}
