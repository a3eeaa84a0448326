#pragma once

// The built VST3 module driven through its raw interfaces, as a host of our
// own would: for calls and arguments JUCE's hosting classes never make.

#include <juce_core/juce_core.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wshadow", "-Wnon-virtual-dtor", "-Wunused-parameter")
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <atomic>

// The module loaded and entered as a host does: ModuleEntry(handle) on Linux,
// InitDll() on Windows, then GetPluginFactory(); left again on destruction.
struct Vst3Module
{
    juce::DynamicLibrary library;
    bool loaded = false;
    Steinberg::IPluginFactory* factory = nullptr;

    explicit Vst3Module(const juce::File& binary);
    ~Vst3Module();
};

// One instance: the audio component and its edit controller, created from the
// factory, initialised without a host context and connected to each other
// directly, as hosts that use no message proxies do. Released on destruction.
struct RawVst3Plugin
{
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;

    explicit RawVst3Plugin(Steinberg::IPluginFactory& factory);
    ~RawVst3Plugin();

    bool isComplete() const { return component != nullptr && processor != nullptr && controller != nullptr; }

  private:
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
};

// A host's byte stream over memory, for IComponent::getState and setState.
// The test owns it: reference counting never deletes it. Tests override
// read() and getStreamSize() to misbehave as hosts do.
class MemoryStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
  public:
    MemoryStream() = default;
    explicit MemoryStream(const juce::MemoryBlock& bytes) : data(bytes) {}
    virtual ~MemoryStream() = default;

    const juce::MemoryBlock& bytes() const { return data; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;
    Steinberg::tresult PLUGIN_API getStreamSize(Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize(Steinberg::int64 size) override;

  protected:
    // Copies up to numBytes from the position on and advances; returns the count.
    Steinberg::int32 copyOut(void* buffer, Steinberg::int32 numBytes);

    juce::MemoryBlock data;
    Steinberg::int64 position = 0;

  private:
    std::atomic<Steinberg::uint32> references{1};
};

// The component's state as getState writes it, or an empty block.
juce::MemoryBlock componentState(RawVst3Plugin& plugin);
