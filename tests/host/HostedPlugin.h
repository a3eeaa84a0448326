#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The built deliverables given on the command line: the shared library inside
// the VST3 bundle, and the VST2 module VARNOK.so.
extern juce::File gVst3Binary;
extern juce::File gVst2Binary;
// The program that draws the editor in-process into a PNG.
extern juce::File gScreenshotTool;

// <bundle>/Contents/x86_64-linux/VARNOK.so (x86_64-win/VARNOK.vst3) -> <bundle>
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
// the host's run loop instead of calling back at once, and a hosted editor
// draws and ticks only while the loop runs. (Stopping a running dispatch loop
// would end the message manager for good: a posted quit is never taken back.)
inline bool pumpMessagesUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

// Where each format finds the built deliverable: the VST3 bundle, the VST2 module.
// JUCE 7.0.5 hosts a Windows VST3 by loading the given file itself, so there
// it is handed the module inside the bundle.
#if JUCE_WINDOWS
inline juce::File vst3Location()
{
    return gVst3Binary;
}
#else
inline juce::File vst3Location()
{
    return vst3BundleOf(gVst3Binary);
}
#endif
inline juce::File vst2Location()
{
    return gVst2Binary;
}

// One built deliverable as a host sees it through JUCE's hosting of Format:
// the single plug-in description found at Location (once), and new instances.
template <typename Format, juce::File (*Location)()> struct HostedDeliverable
{
    static Format& format()
    {
        static Format f;
        return f;
    }

    // The one plug-in in the deliverable, or null when there is not exactly one.
    static const juce::PluginDescription* description()
    {
        static const std::unique_ptr<juce::PluginDescription> found = []
        {
            juce::OwnedArray<juce::PluginDescription> types;
            format().findAllTypesForFile(types, Location().getFullPathName());
            return types.size() == 1 ? std::make_unique<juce::PluginDescription>(*types[0]) : nullptr;
        }();
        return found.get();
    }

    // A new instance, or null.
    static std::unique_ptr<juce::AudioPluginInstance> load(double rate = 48000.0, int block = 512)
    {
        if (description() == nullptr)
            return nullptr;
        juce::String error;
        return format().createInstanceFromDescription(*description(), rate, block, error);
    }
};

using HostedVst3 = HostedDeliverable<juce::VST3PluginFormat, vst3Location>;
using HostedVst2 = HostedDeliverable<juce::VSTPluginFormat, vst2Location>;

// A new instance of the built VST3 plug-in, or null.
inline std::unique_ptr<juce::AudioPluginInstance> loadHostedPlugin(double rate, int block)
{
    return HostedVst3::load(rate, block);
}

// A test suite over one deliverable: fails at once when it cannot be found.
template <typename Deliverable> class HostedDeliverableTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(Deliverable::description(), nullptr) << "no single plug-in found in the built deliverable";
    }

    static const juce::PluginDescription& description() { return *Deliverable::description(); }

    static std::unique_ptr<juce::AudioPluginInstance> load(double rate = 48000.0, int block = 512)
    {
        auto instance = Deliverable::load(rate, block);
        EXPECT_NE(instance, nullptr);
        return instance;
    }
};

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
