#pragma once

// One effect of the built VST2 module, created through its entry point with
// a host callback of ours, as a host of our own would: for what JUCE's
// hosting classes do not show (the thread the plug-in calls the host back on).
#include "CurrentThreadId.h"
#include "HostedPlugin.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class RawVst2Effect
{
  public:
    RawVst2Effect()
    {
        if (!library.open(gVst2Binary.getFullPathName()))
            return;
        using EntryFn = AEffect* (*)(audioMasterCallback);
        auto entry = reinterpret_cast<EntryFn>(library.getFunction("VSTPluginMain"));
        effect = entry != nullptr ? entry(&hostCallback) : nullptr;
        if (effect == nullptr)
            return;
        {
            const std::lock_guard<std::mutex> lock(instancesLock);
            instances().push_back(this);
        }
        dispatch(effOpen);
    }

    ~RawVst2Effect()
    {
        if (effect == nullptr)
            return;
        if (resumed)
            dispatch(effMainsChanged, 0, 0);
        dispatch(effClose);
        const std::lock_guard<std::mutex> lock(instancesLock);
        auto& list = instances();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    RawVst2Effect(const RawVst2Effect&) = delete;
    RawVst2Effect& operator=(const RawVst2Effect&) = delete;

    bool isReady() const { return effect != nullptr; }

    // The normalised value of the parameter at this index.
    float parameter(VstInt32 index) { return effect->getParameter(effect, index); }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    // Announces the rate and block size and resumes, as a host does before playing.
    bool prepare(double rate = 48000.0, int block = 512)
    {
        dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
        dispatch(effSetBlockSize, 0, block);
        dispatch(effMainsChanged, 0, 1);
        resumed = true;
        return true;
    }

    // The editor's size from effEditGetRect, as "width x height"; empty without an editor.
    std::string editorSize()
    {
        ERect* rect = nullptr;
        if (dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return {};
        return std::to_string(rect->right - rect->left) + " x " + std::to_string(rect->bottom - rect->top);
    }

    // The content scale factor as hosts hand it over: effVendorSpecific 'PreS' 'AeCs', the factor in opt.
    void setContentScale(float factor)
    {
        dispatch(effVendorSpecific, 0x50726553 /* 'PreS' */, 0x41654373 /* 'AeCs' */, nullptr, factor);
    }

    // The thread that told the host of a latency change (audioMasterIOChanged), 0 while none has.
    long latencyReportThread() const { return latencyThread.load(); }

  private:
    static std::vector<RawVst2Effect*>& instances()
    {
        static std::vector<RawVst2Effect*> list;
        return list;
    }

    static VstIntPtr hostCallback(AEffect* from, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        if (opcode == audioMasterVersion)
            return 2400;
        if (opcode == audioMasterIOChanged && from != nullptr)
        {
            const std::lock_guard<std::mutex> lock(instancesLock);
            for (auto* instance : instances())
                if (instance->effect == from)
                    instance->latencyThread = currentThreadId();
        }
        return 0;
    }

    static inline std::mutex instancesLock;

    juce::DynamicLibrary library;
    AEffect* effect = nullptr;
    std::atomic<long> latencyThread{0};
    bool resumed = false;
};
