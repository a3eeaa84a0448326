// The whole editor: how long a host waits for the window (construction with
// the image cache already holding the art, as on every reopening), one full
// repaint, and the message-thread CPU an open window takes with its timers
// running, idle and in help mode while the self-care diagram fades.
#include "editor/SpoolieAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace juce
{
// JUCE's own dispatch step (the body of runDispatchLoop): with false it
// sleeps in the event loop until the next message, as a host's loop does.
// runDispatchLoopUntil instead polls every millisecond, which would be
// measured too.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Runs the message loop as a host's message thread runs it, for ms.
void runMessageLoop(int ms)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct EditorOnScreen
{
    SpoolieAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    explicit EditorOnScreen(bool help)
    {
        processor.helpVisible = help;
        editor.reset(processor.createEditorIfNeeded());
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0);
        editor->setVisible(true);
    }

    ~EditorOnScreen() { processor.editorBeingDeleted(editor.get()); }
};

void BM_EditorConstructionWarm(benchmark::State& state)
{
    SpoolieAudioProcessor processor;
    {
        // The first editor decodes the art into the image cache.
        std::unique_ptr<juce::AudioProcessorEditor> first(processor.createEditorIfNeeded());
        processor.editorBeingDeleted(first.get());
    }
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
        benchmark::DoNotOptimize(editor.get());
        processor.editorBeingDeleted(editor.get());
    }
}
BENCHMARK(BM_EditorConstructionWarm)->Unit(benchmark::kMillisecond);

void BM_EditorFullPaint(benchmark::State& state)
{
    SpoolieAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    juce::Image image(juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        editor->paintEntireComponent(g, false);
    }
    processor.editorBeingDeleted(editor.get());
}
BENCHMARK(BM_EditorFullPaint)->Unit(benchmark::kMillisecond);

// Runs the message loop for a few seconds with the window on screen and
// reports the process CPU time it took as a share of one core. In help mode a
// timer moves the mouse between the two self-care controls, so that their
// diagram keeps fading in.
void openWindowCpu(benchmark::State& state, bool help)
{
    constexpr int kRunMs = 4000;
    EditorOnScreen open(help);
    const auto careSlider = open.editor->findChildWithID("Self Care Slider")->getBounds().getCentre();
    const auto careStyle = open.editor->findChildWithID("Self Care Style")->getBounds().getCentre();
    juce::Desktop::setMousePosition(help ? careSlider : juce::Point<int>(5, 760));
    runMessageLoop(500); // first paints and ticks

    struct Mover : juce::Timer
    {
        juce::Point<int> a, b;
        bool atA = true;
        void timerCallback() override
        {
            atA = !atA;
            juce::Desktop::setMousePosition(atA ? a : b);
        }
    } mover;
    mover.a = careSlider;
    mover.b = careStyle;

    double share = 0.0;
    for (auto _ : state)
    {
        if (help)
            mover.startTimer(600); // a fade lasts about 0.67 s
        const double cpu0 = processCpuSeconds();
        const auto wall0 = juce::Time::getMillisecondCounterHiRes();
        runMessageLoop(kRunMs);
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wall0) * 1e-3;
        share = (processCpuSeconds() - cpu0) / wall;
        mover.stopTimer();
    }
    state.counters["cpu_percent_of_one_core"] = 100.0 * share;
}

void BM_OpenEditorIdleCpu(benchmark::State& state)
{
    openWindowCpu(state, false);
}
BENCHMARK(BM_OpenEditorIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenEditorHelpFadeCpu(benchmark::State& state)
{
    openWindowCpu(state, true);
}
BENCHMARK(BM_OpenEditorHelpFadeCpu)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
