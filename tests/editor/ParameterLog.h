#pragma once

// What the host would see of one parameter, in order: "begin" and "end" for
// its gestures, "value" for every value sent.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <string>
#include <vector>

namespace editor_test
{
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float) override { events.push_back("value"); }
    void parameterGestureChanged(int, bool starting) override { events.push_back(starting ? "begin" : "end"); }

    // True when every value change arrived inside an open gesture.
    bool valuesInsideGestures() const
    {
        bool open = false;
        for (const auto& e : events)
        {
            if (e == "begin")
                open = true;
            else if (e == "end")
                open = false;
            else if (!open)
                return false;
        }
        return true;
    }

    int count(const std::string& kind) const { return int(std::count(events.begin(), events.end(), kind)); }

    std::vector<std::string> events;
};
} // namespace editor_test
