// The plug-in's own message thread while no editor is open and the host
// does not drive JUCE's event loop: loaded and prepared, it sleeps until
// there is something to do, still delivers what is posted to it, and lets
// the plug-in unload at once.
#include "HangDetector.h"
#include "RawPlugins.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace
{
// How many times this process's thread `tid` has given up the processor of
// its own accord (slept or waited); -1 when the thread is gone.
long voluntarySwitches(long tid)
{
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string key;
    while (status >> key)
    {
        if (key == "voluntary_ctxt_switches:")
        {
            long value = -1;
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// Waits, without pumping anything of the host's, until the plug-in has told
// the host of its latency from a thread of its own.
template <typename Plugin> long waitForLatencyReport(const Plugin& plugin)
{
    for (int i = 0; i < 2000 && plugin.latencyReportThread() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return plugin.latencyReportThread();
}

template <typename Plugin> class IdleMessageThread : public ::testing::Test
{
};

TYPED_TEST_SUITE(IdleMessageThread, RawPlugins, RawPluginNames);
} // namespace

// The first preparation changes the latency from 0; the wrapper reports it
// from the plug-in's message thread. Over two idle seconds that thread wakes
// only for what is posted to it, a few dozen times at most on a loaded
// machine (it used to wake every millisecond, about 2,000 times); a second
// instance's report, posted while the thread sleeps, still arrives; and
// unloading both returns.
TYPED_TEST(IdleMessageThread, SleepsUntilSomethingIsPostedAndUnloads)
{
    auto first = std::make_unique<TypeParam>();
    ASSERT_TRUE(first->isReady());
    ASSERT_TRUE(first->prepare());
    const auto messageThread = waitForLatencyReport(*first);
    ASSERT_NE(messageThread, 0) << "no latency report";
    ASSERT_NE(messageThread, currentThreadId()) << "reported on the host's thread";

    const auto before = voluntarySwitches(messageThread);
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto after = voluntarySwitches(messageThread);
    ASSERT_GE(after, 0) << "the message thread ended while idle";
    EXPECT_LT(after - before, 200) << "wake-ups of the idle message thread in two seconds";

    // The VST2 wrapper stops its thread while its entry point runs and starts
    // a new one after, so the report may come from another thread of the plug-in's.
    auto second = std::make_unique<TypeParam>();
    ASSERT_TRUE(second->isReady());
    ASSERT_TRUE(second->prepare());
    const auto secondReport = waitForLatencyReport(*second);
    EXPECT_NE(secondReport, 0) << "no latency report from the second instance";
    EXPECT_NE(secondReport, currentThreadId());

    const HangDetector detector("unloading the plug-in");
    second.reset();
    first.reset();
}

#endif
