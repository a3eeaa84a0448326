#include "editor/ClockedTimer.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
#include <sys/timerfd.h>
#include <unistd.h>
#endif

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

// The clock's own wake-up source. On Linux a timer file descriptor that the
// event loop (the host's run loop, for a plug-in) waits on: a tick wakes the
// message thread alone, where a juce::Timer also wakes the framework's timer
// thread twice (to post the tick, then to hear that it ran). Elsewhere, or if
// the descriptor cannot be made, a juce::Timer.
class Clock : private juce::Timer
{
  public:
    ~Clock() override { stop(); }

    void add(ClockedTimer& t)
    {
        members.push_back(&t);
        if (!running)
            start();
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
            stop();
    }

    int periodMs = 0;

  private:
    void start()
    {
        running = true;
#if JUCE_LINUX || JUCE_BSD
        fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd >= 0)
        {
            itimerspec spec{};
            spec.it_interval.tv_sec = periodMs / 1000;
            spec.it_interval.tv_nsec = long(periodMs % 1000) * 1000000L;
            spec.it_value = spec.it_interval;
            if (timerfd_settime(fd, 0, &spec, nullptr) == 0)
            {
                juce::LinuxEventLoop::registerFdCallback(fd,
                                                         [this](int)
                                                         {
                                                             // Ticks missed while the thread was busy are not made up.
                                                             std::uint64_t expirations = 0;
                                                             if (::read(fd, &expirations, sizeof expirations) ==
                                                                 sizeof expirations)
                                                                 timerCallback();
                                                         });
                return;
            }
            ::close(fd);
            fd = -1;
        }
#endif
        startTimer(periodMs);
    }

    void stop()
    {
        if (!running)
            return;
        running = false;
#if JUCE_LINUX || JUCE_BSD
        if (fd >= 0)
        {
            juce::LinuxEventLoop::unregisterFdCallback(fd);
            ::close(fd);
            fd = -1;
            return;
        }
#endif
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

    std::vector<ClockedTimer*> members;
    bool inCallback = false;
    bool running = false;
    int fd = -1;
};

// Stopped clocks stay here until the module unloads; a stopped clock holds
// nothing of the framework's or of the system's.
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
