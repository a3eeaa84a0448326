/*
 * Loads a VST3 binary, enters it through its platform entry function and takes its plug-in
 * factory, which Vst3Module releases before calling the matching exit function. RawVst3Plugin
 * takes one instance from that factory: the first audio-effect class it can create, its audio
 * processor interface, and the edit controller named by the component. Both sides are initialised
 * with no host context, and where both offer connection points they are connected to each other.
 * Teardown runs in reverse order. MemoryStream is a growable byte buffer with one read/write
 * position, and componentState fills one through IComponent::getState.
 */
#include "RawVst3Host.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

Vst3Module::Vst3Module(const juce::File& binary)
{
    // If opening fails, factory stays null and the destructor calls no exit function.
    loaded = library.open(binary.getFullPathName());
    if (!loaded)
        return;
#if JUCE_WINDOWS
    using InitFn = bool (*)();
    if (auto init = reinterpret_cast<InitFn>(library.getFunction("InitDll")))
        init();
#else
    using InitFn = bool (*)(void*);
    if (auto init = reinterpret_cast<InitFn>(library.getFunction("ModuleEntry")))
        init(library.getNativeHandle());
#endif
    using FactoryFn = IPluginFactory* (*)();
    if (auto get = reinterpret_cast<FactoryFn>(library.getFunction("GetPluginFactory")))
        factory = get();
}

Vst3Module::~Vst3Module()
{
    // The factory is released while the module is still entered, before its exit function runs.
    if (factory != nullptr)
        factory->release();
#if JUCE_WINDOWS
    const char* exitName = "ExitDll";
#else
    const char* exitName = "ModuleExit";
#endif
    using ExitFn = bool (*)();
    if (loaded)
        if (auto exit = reinterpret_cast<ExitFn>(library.getFunction(exitName)))
            exit();
}

RawVst3Plugin::RawVst3Plugin(IPluginFactory& factory)
{
    // A class whose instance cannot be created leaves component null, so the search goes on to the
    // next class.
    for (int32 i = 0; i < factory.countClasses() && component == nullptr; ++i)
    {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
            factory.createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
    }
    // Leaving early keeps processor and controller null, so isComplete() reports false.
    if (component == nullptr || component->initialize(nullptr) != kResultOk)
        return;
    component->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor));

    TUID controllerId{};
    if (component->getControllerClassId(controllerId) != kResultOk ||
        factory.createInstance(controllerId, Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) !=
            kResultOk ||
        controller == nullptr)
        return;
    // The controller is released and nulled here so that the destructor never terminates a
    // controller that never initialised.
    if (controller->initialize(nullptr) != kResultOk)
    {
        controller->release();
        controller = nullptr;
        return;
    }

    component->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&componentConnection));
    controller->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&controllerConnection));
    // Each side must be told of the other, so connect is called in both directions.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect(controllerConnection);
        controllerConnection->connect(componentConnection);
    }
}

RawVst3Plugin::~RawVst3Plugin()
{
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect(controllerConnection);
        controllerConnection->disconnect(componentConnection);
    }
    // Both pointers hold a reference from queryInterface, so each is released once the pair is
    // disconnected.
    for (auto* connection : {componentConnection, controllerConnection})
        if (connection != nullptr)
            connection->release();
    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }
    if (processor != nullptr)
        processor->release();
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

// Success adds a reference, as queryInterface must; references starts at 1 and never triggers a
// delete.
tresult PLUGIN_API MemoryStream::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IBStream::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        *obj = static_cast<IBStream*>(this);
    else if (FUnknownPrivate::iidEqual(iid, ISizeableStream::iid))
        *obj = static_cast<ISizeableStream*>(this);
    else
    {
        *obj = nullptr;
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

int32 MemoryStream::copyOut(void* buffer, int32 numBytes)
{
    // For example, with a 10-byte block, position 8 and 5 bytes asked for: available is 2, count
    // is 2 and position ends at 10. A position past the end gives 0, and a negative request is
    // clamped to 0.
    const auto available = std::max<int64>(0, static_cast<int64>(data.getSize()) - position);
    const auto count = static_cast<int32>(std::clamp<int64>(numBytes, 0, available));
    if (count > 0)
        std::memcpy(buffer, static_cast<const char*>(data.getData()) + position, static_cast<size_t>(count));
    position += count;
    return count;
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    const auto count = copyOut(buffer, numBytes);
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || buffer == nullptr)
        return kInvalidArgument;
    // Writing past the end grows the block with zeroed bytes. Writing 4 bytes at position 12 of 10
    // bytes gives end 16, and bytes 10 and 11 stay zero.
    const auto end = static_cast<size_t>(position) + static_cast<size_t>(numBytes);
    if (end > data.getSize())
        data.setSize(end, true);
    std::memcpy(static_cast<char*>(data.getData()) + position, buffer, static_cast<size_t>(numBytes));
    position = static_cast<int64>(end);
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    // An unknown mode falls through to the size as base, but the range check below rejects it. A
    // seek beyond the end is accepted, and reads there return 0 bytes.
    const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : static_cast<int64>(data.getSize());
    if (mode < kIBSeekSet || mode > kIBSeekEnd || base + pos < 0)
        return kInvalidArgument;
    position = base + pos;
    if (result != nullptr)
        *result = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::getStreamSize(int64& size)
{
    size = static_cast<int64>(data.getSize());
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::setStreamSize(int64 size)
{
    if (size < 0)
        return kInvalidArgument;
    // The position is left unchanged, so it may now lie past the new end.
    data.setSize(static_cast<size_t>(size), true);
    return kResultOk;
}

juce::MemoryBlock componentState(RawVst3Plugin& plugin)
{
    MemoryStream stream;
    // Both a missing component and a failed getState give an empty block, the same result as an
    // empty state.
    if (plugin.component == nullptr || plugin.component->getState(&stream) != kResultOk)
        return {};
    return stream.bytes();
}
