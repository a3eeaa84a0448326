// libFuzzer target for the saved-state path: the processor's own reader, and
// the VST3 wrapper's VST2-compatible framing in front of it (the patched
// wrapper compiled in, driven through its factory as a host would). The first
// input byte picks the path. Any crash or sanitizer report is a finding; so
// is a parameter left outside its range or not finite.
#include "processor/StateAttributes.h"

// The SDK's declarations only: its sources are compiled into the wrapper.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

namespace
{
void require(bool condition)
{
    if (!condition)
        std::abort();
}

void requireParametersInRange(const juce::AudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
    {
        const float v = p->getValue();
        require(std::isfinite(v) && v >= 0.0f && v <= 1.0f);
    }
}

// Every value in a state the processor wrote is finite and within its range.
void requireStateInRange(const void* data, int size)
{
    SpoolieAudioProcessor reference;
    const auto xml = juce::AudioProcessor::getXmlFromBinary(data, size);
    require(xml != nullptr);
    for (const auto& row : kStateAttributes)
    {
        const double v = xml->getDoubleAttribute(row.name);
        if (row.floatParameter != nullptr)
        {
            const auto& range = (reference.*row.floatParameter)->range;
            require(std::isfinite(v) && v >= range.start && v <= range.end);
        }
        else
            require(v == 0.0 || v == 1.0);
    }
}

// The wrapper's component, made once through the factory.
Steinberg::Vst::IComponent& component()
{
    static Steinberg::Vst::IComponent* instance = []
    {
        auto* factory = GetPluginFactory();
        Steinberg::PClassInfo info;
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
            if (factory->getClassInfo(i, &info) == Steinberg::kResultOk &&
                std::strcmp(info.category, kVstAudioEffectClass) == 0)
                break;
        void* made = nullptr;
        factory->createInstance(info.cid, Steinberg::Vst::IComponent::iid, &made);
        require(made != nullptr);
        auto* c = static_cast<Steinberg::Vst::IComponent*>(made);
        c->initialize(nullptr);
        return c;
    }();
    return *instance;
}

void throughWrapper(const uint8_t* data, size_t size)
{
    Steinberg::MemoryStream in(const_cast<uint8_t*>(data), static_cast<Steinberg::TSize>(size));
    component().setState(&in);

    Steinberg::MemoryStream out;
    require(component().getState(&out) == Steinberg::kResultOk);
    // 'VstW' header, bank header, then our block.
    const auto* saved = out.getData();
    require(out.getSize() > 176 + 9);
    requireStateInRange(saved + 176, static_cast<int>(out.getSize() - 176));
}

void intoProcessor(const uint8_t* data, size_t size)
{
    static SpoolieAudioProcessor processor;
    processor.setStateInformation(data, static_cast<int>(size));
    requireParametersInRange(processor);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    if ((data[0] & 1) != 0)
        throughWrapper(data + 1, size - 1);
    else
        intoProcessor(data + 1, size - 1);
    return 0;
}
