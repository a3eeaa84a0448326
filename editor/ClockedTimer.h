#pragma once

#include <cstdint>

// A timer that shares one clock with every other of the same period in the
// module: one wake-up of the message thread serves them all, where separate
// juce::Timers started at different moments wake it once each. Callbacks run
// on the message thread in the order the timers were started; a timer started
// while its clock runs gets its first call at the clock's next tick, at most
// one period later. Message thread only.
class ClockedTimer
{
  public:
    ClockedTimer() = default;
    virtual ~ClockedTimer();

    virtual void timerCallback() = 0;

    // Joins the clock of this period (restarting it when already running).
    void startTimer(int periodMs);
    void stopTimer();
    bool isTimerRunning() const noexcept { return periodMs > 0; }
    int getTimerInterval() const noexcept { return periodMs; }

    ClockedTimer(const ClockedTimer&) = delete;
    ClockedTimer& operator=(const ClockedTimer&) = delete;

  private:
    int periodMs = 0;
};

// How many callbacks the module's clocks have delivered, all timers together.
std::uint64_t clockedTimerCallbackCount() noexcept;
