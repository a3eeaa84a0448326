#pragma once

// Text to value through each wrapper as a raw host sends it: VST3's
// getParamValueByString (UTF-16) and VST2's effString2Parameter (UTF-8). Both
// answer the value text the plug-in shows for what the text was read as, or
// nothing when the plug-in refused the text.
#include "HostedPlugin.h"
#include "RawVst2Effect.h"
#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// The plug-in's own parameters, in host index order (VST3 lists the wrapper's bypass after them).
inline constexpr int kHostedParameters = 18;

class Vst3ParameterText
{
  public:
    Vst3ParameterText() : module(gVst3Binary)
    {
        if (module.factory != nullptr)
            plugin = std::make_unique<RawVst3Plugin>(*module.factory);
    }

    bool isReady() const
    {
        return plugin != nullptr && plugin->isComplete() &&
               plugin->controller->getParameterCount() >= kHostedParameters;
    }

    std::optional<std::string> readText(int index, const std::string& utf8)
    {
        const auto text = juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
        std::u16string utf16;
        for (const auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
            utf16.push_back(static_cast<char16_t>(*unit));
        return readUtf16(index, utf16.data());
    }

    // For text no UTF-8 holds (lone surrogates).
    std::optional<std::string> readUtf16(int index, char16_t* text)
    {
        const auto id = idOf(index);
        Steinberg::Vst::ParamValue value = -1.0;
        if (plugin->controller->getParamValueByString(id, reinterpret_cast<Steinberg::Vst::TChar*>(text), value) !=
            Steinberg::kResultOk)
            return std::nullopt;
        return valueText(id, value);
    }

    // The values the controller holds; getParamValueByString must leave them alone.
    std::vector<double> values()
    {
        std::vector<double> result;
        for (int i = 0; i < kHostedParameters; ++i)
            result.push_back(plugin->controller->getParamNormalized(idOf(i)));
        return result;
    }

  private:
    Steinberg::Vst::ParamID idOf(int index)
    {
        Steinberg::Vst::ParameterInfo info{};
        plugin->controller->getParameterInfo(index, info);
        return info.id;
    }

    std::string valueText(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
    {
        Steinberg::Vst::String128 text{};
        plugin->controller->getParamStringByValue(id, value, text);
        return juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(text)))
            .toStdString();
    }

    Vst3Module module;
    std::unique_ptr<RawVst3Plugin> plugin;
};

class Vst2ParameterText
{
  public:
    bool isReady() const { return effect.isReady(); }

    std::optional<std::string> readText(int index, const std::string& utf8)
    {
        if (effect.dispatch(effString2Parameter, index, 0, const_cast<char*>(utf8.c_str())) == 0)
            return std::nullopt;
        return valueText(index);
    }

    std::vector<double> values()
    {
        std::vector<double> result;
        for (int i = 0; i < kHostedParameters; ++i)
            result.push_back(effect.parameter(i));
        return result;
    }

  private:
    std::string valueText(int index)
    {
        char text[256] = {};
        effect.dispatch(effGetParamDisplay, index, 0, text);
        return text;
    }

    RawVst2Effect effect;
};

using ParameterTextHosts = ::testing::Types<Vst3ParameterText, Vst2ParameterText>;

class ParameterTextHostNames
{
  public:
    template <typename T> static std::string GetName(int)
    {
        return std::is_same_v<T, Vst3ParameterText> ? "Vst3" : "Vst2";
    }
};
