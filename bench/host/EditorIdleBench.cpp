// What the editor costs a host that does nothing else: the built VST3 loaded
// through JUCE's hosting, the host's message loop running, no audio. For each
// state the CPU time of the whole process (percent of one core) and its
// wake-ups a second (context switches of all its threads), medians of
// interleaved runs; then each state over the same host with no editor, and
// VARNOK's editor over a plain JUCE plug-in's (bench/host/plain), shown and
// unmapped alike, both loaded in the host at once.
//
// usage: varnok_editor_idle_bench <VARNOK.vst3> <VarnokPlain.vst3> [seconds per run] [runs]

#include "BareXServer.h"
#include "ParentXWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One state's measurement: the whole process's CPU time as a percent of one core, and its context
// switches per second summed over every thread.
struct Sample
{
    double cpuPercent = 0.0;
    double wakeupsPerSecond = 0.0;
};

// User plus system time of all the process's threads from getrusage, turned from seconds and
// microseconds into one figure in seconds.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Every thread's voluntary and involuntary switches, by thread.
std::map<std::string, long> switchesByThread()
{
    // Keyed by thread id, the directory name under /proc/self/task, so a snapshot taken earlier
    // can be matched thread by thread in Counters::since.
    std::map<std::string, long> all;
    const juce::File tasks("/proc/self/task");
    for (const auto& task : tasks.findChildFiles(juce::File::findDirectories, false))
    {
        std::ifstream status(task.getChildFile("status").getFullPathName().toStdString());
        std::string key;
        long total = 0;
        while (status >> key)
        {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:")
            {
                long v = 0;
                status >> v;
                total += v;
            }
            // Skipping the rest of the line makes the next extraction read the following line's
            // key, so a value is never taken for a key.
            status.ignore(4096, '\n');
        }
        all[task.getFileName().toStdString()] = total;
    }
    return all;
}

// The thread's comm name, read only for the per-thread printout.
std::string threadName(const std::string& tid)
{
    std::ifstream comm("/proc/self/task/" + tid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

struct Counters
{
    std::map<std::string, long> switches;
    double cpu = 0.0;
    double time = 0.0;

    // Members are filled in declaration order: switches, then CPU seconds, then the wall clock in
    // milliseconds.
    static Counters now()
    {
        return {switchesByThread(), processCpuSeconds(), juce::Time::getMillisecondCounterHiRes()};
    }

    // Wall time arrives in milliseconds and is divided by 1000. For example, 0.05 s of CPU over
    // 5000 ms gives 1.0 % of a core.
    Sample since(const Counters& before) const
    {
        const auto wall = (time - before.time) / 1000.0;
        long total = 0;
        // The environment is read once, on the first call; setting VARNOK_BENCH_THREADS to any
        // value prints each thread that switched and its rate.
        static const bool byThread = std::getenv("VARNOK_BENCH_THREADS") != nullptr;
        for (const auto& [tid, count] : switches)
        {
            const auto found = before.switches.find(tid);
            // A thread born after the earlier snapshot counts from zero; a thread that ended since
            // then is not counted at all.
            const auto n = count - (found != before.switches.end() ? found->second : 0);
            total += n;
            if (byThread && n > 0)
                std::printf("    thread %s %-24s %7.1f/s\n", tid.c_str(), threadName(tid).c_str(), double(n) / wall);
        }
        return {100.0 * (cpu - before.cpu) / wall, double(total) / wall};
    }
};

// The editor the host opens, in a bare window of its own as a DAW holds it.
struct HostedEditor
{
    // The editor is given the host window's native handle, so it becomes a child of that window.
    // If the plug-in gives no editor, nothing is shown and the destructor does nothing.
    HostedEditor(juce::AudioPluginInstance& plugin, ParentXWindow& window) : host(window)
    {
        editor.reset(plugin.createEditorIfNeeded());
        if (editor == nullptr)
            return;
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0, host.nativeHandle());
        editor->setVisible(true);
    }
    ~HostedEditor()
    {
        // The processor is told before unique_ptr deletes the editor.
        if (editor != nullptr)
            editor->processor.editorBeingDeleted(editor.get());
    }
    // Held by reference, so the window must outlive this object; see the teardown order in main.
    ParentXWindow& host;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Takes a copy to sort. With an even count it takes the upper middle: {3,1,2,4} sorts to {1,2,3,4}
// and gives v[2] = 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <VARNOK.vst3> <VarnokPlain.vst3> [seconds per run] [runs]\n", argv[0]);
        return 2;
    }
    // Defaults are 5 s and 3 runs. Runs are clamped to at least 1, while an unparsable seconds
    // value becomes 0.
    const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    prepareBareXServer();
    juce::ScopedJuceInitialiser_GUI juceInit;

    juce::VST3PluginFormat format;
    // A bundle must yield exactly one plug-in type. Anything else, or a failed instance, prints
    // the error and returns null. Both plug-ins are created at 48 kHz with 512-sample blocks.
    const auto load = [&](const char* path) -> std::unique_ptr<juce::AudioPluginInstance>
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, juce::String::fromUTF8(path));
        juce::String error;
        auto instance =
            types.size() == 1 ? format.createInstanceFromDescription(*types[0], 48000.0, 512, error) : nullptr;
        if (instance == nullptr)
            std::fprintf(stderr, "cannot load the plug-in in %s %s\n", path, error.toRawUTF8());
        return instance;
    };
    auto varnok = load(argv[1]);
    auto plainPlugin = load(argv[2]);
    if (varnok == nullptr || plainPlugin == nullptr)
        return 1;

    // The host's loop sleeps until it has something to do, as a DAW's does;
    // the steps below are its only extra work, one at each change of state.
    constexpr int kStates = 5;
    // Index 0 has no editor, 1 and 2 open the plain plug-in, and 3 and 4 open VARNOK (state >= 3).
    // States 2 and 4 are the unmapped ones.
    const char* names[kStates] = {"no editor", "plain shown", "plain unmapped", "VARNOK shown, idle",
                                  "VARNOK unmapped"};
    // One entry per run for each state, so the medians are taken over runs.
    std::vector<double> cpu[kStates], wakeups[kStates];
    std::unique_ptr<ParentXWindow> host;
    std::unique_ptr<HostedEditor> open;
    Counters start;
    const int settleMs = 1000; // whatever the change of state set off settles first
    // This is a chain of delayed callbacks on the message thread, with no blocking. It builds the
    // window and opens an editor unless the state is 0, waits, unmaps if needed, waits again,
    // measures for `seconds`, tears down, then schedules the next state. Every run visits states 0
    // to 4 in turn, so the states interleave. std::function lets the lambda call itself.
    std::function<void(int, int)> step = [&](int run, int state)
    {
        if (run == runs)
        {
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        host = std::make_unique<ParentXWindow>(608, 773);
        if (state > 0)
            open = std::make_unique<HostedEditor>(state >= 3 ? *varnok : *plainPlugin, *host);
        juce::Timer::callAfterDelay(settleMs,
                                    [&, run, state]
                                    {
                                        // Unmapping comes after the first settle, so the editor
                                        // has been mapped and painted before it is hidden.
                                        if (state == 2 || state == 4)
                                            host->setMapped(false);
                                        juce::Timer::callAfterDelay(
                                            settleMs,
                                            [&, run, state]
                                            {
                                                start = Counters::now();
                                                juce::Timer::callAfterDelay(
                                                    int(seconds * 1000.0),
                                                    [&, run, state]
                                                    {
                                                        const auto s = Counters::now().since(start);
                                                        cpu[state].push_back(s.cpuPercent);
                                                        wakeups[state].push_back(s.wakeupsPerSecond);
                                                        std::printf(
                                                            "run %d  %-20s %6.2f %% of a core  %7.1f wake-ups/s\n",
                                                            run + 1, names[state], s.cpuPercent, s.wakeupsPerSecond);
                                                        std::fflush(stdout);
                                                        // The editor goes before the window it refers to.
                                                        open.reset();
                                                        host.reset();
                                                        if (state == kStates - 1)
                                                            step(run + 1, 0);
                                                        else
                                                            step(run, state + 1);
                                                    });
                                            });
                                    });
    };
    // This only schedules timers. runDispatchLoop blocks until the last run stops it.
    step(0, 0);
    juce::MessageManager::getInstance()->runDispatchLoop();

    std::printf("\nmedians of %d runs of %.1f s\n", runs, seconds);
    // "Over no editor" is the difference of two medians, not the median of each run's differences.
    for (int state = 0; state < kStates; ++state)
        std::printf("%-20s %6.2f %% of a core  %7.1f wake-ups/s   over no editor: %+6.2f %%  %+7.1f/s\n", names[state],
                    median(cpu[state]), median(wakeups[state]), median(cpu[state]) - median(cpu[0]),
                    median(wakeups[state]) - median(wakeups[0]));
    // The shown states are compared (3 against 1), then the unmapped ones (4 against 2).
    std::printf("VARNOK over the plain plug-in, shown:    %+6.2f %% of a core  %+7.1f wake-ups/s\n",
                median(cpu[3]) - median(cpu[1]), median(wakeups[3]) - median(wakeups[1]));
    std::printf("VARNOK over the plain plug-in, unmapped: %+6.2f %% of a core  %+7.1f wake-ups/s\n",
                median(cpu[4]) - median(cpu[2]), median(wakeups[4]) - median(wakeups[2]));
    return 0;
}
