#include "editor/ClockedTimer.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{
// The count sits beside a tag in the module's writable data, so that a test
// which loads the built deliverable can find it there and tell whether an
// editor is still ticking; the deliverable exports nothing for it.
struct CallbackJournal
{
    char tag[32];
    volatile std::uint64_t callbacks;
};
[[gnu::used]] CallbackJournal callbackJournal{"VARNOK clocked timer callbacks", 0};

class Clock : public juce::Timer
{
public:
    void add(ClockedTimer& t)
    {
        members.push_back(&t);
        if (!isTimerRunning())
            startTimer(periodMs);
    }

    void remove(ClockedTimer& t)
    {
        const auto found = std::find(members.begin(), members.end(), &t);
        if (found == members.end())
            return;
        if (inCallback)
            *found = nullptr; // taken out after the round
        else
            members.erase(found);
        if (std::none_of(members.begin(), members.end(), [](auto* m) { return m != nullptr; }))
            stopTimer();
    }

    void timerCallback() override
    {
        // A timer started during the round waits for the next tick; one
        // stopped during it is skipped.
        inCallback = true;
        const auto n = members.size();
        for (std::size_t i = 0; i < n; ++i)
            if (auto* m = members[i])
            {
                callbackJournal.callbacks = callbackJournal.callbacks + 1;
                m->timerCallback();
            }
        inCallback = false;
        members.erase(std::remove(members.begin(), members.end(), nullptr), members.end());
    }

    int periodMs = 0;

private:
    std::vector<ClockedTimer*> members;
    bool inCallback = false;
};

// Stopped clocks stay here until the module unloads; a stopped juce::Timer
// holds nothing of the framework's.
Clock& clockFor(int periodMs)
{
    static std::map<int, std::unique_ptr<Clock>> clocks;
    auto& clock = clocks[periodMs];
    if (clock == nullptr)
    {
        clock = std::make_unique<Clock>();
        clock->periodMs = periodMs;
    }
    return *clock;
}
} // namespace

ClockedTimer::~ClockedTimer()
{
    stopTimer();
}

void ClockedTimer::startTimer(int newPeriodMs)
{
    stopTimer();
    if (newPeriodMs <= 0)
        return;
    periodMs = newPeriodMs;
    clockFor(periodMs).add(*this);
}

void ClockedTimer::stopTimer()
{
    if (periodMs <= 0)
        return;
    clockFor(periodMs).remove(*this);
    periodMs = 0;
}

std::uint64_t clockedTimerCallbackCount() noexcept
{
    return callbackJournal.callbacks;
}
