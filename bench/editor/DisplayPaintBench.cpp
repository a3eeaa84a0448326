// Paint cost of the animated displays: the tank, the glitch readouts and the
// quality readout, each painted into an image of its own size as the window
// would paint it after a change. Figures only; the 16 ms editor tick leaves
// them well under a millisecond together as a budget.

#include "editor/GlitchNumber.h"
#include "editor/QualtyReadout.h"
#include "editor/Tank.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
void paintInto(juce::Component& component, juce::Image& image)
{
    juce::Graphics g(image);
    component.paintEntireComponent(g, false);
}

// A sweep position for tick t: every value changes on every tick.
float sweep(int t)
{
    return static_cast<float>(t % 100) / 99.0f;
}

// One still scene per state: all five values at 0, 0.5 or 1.
void BM_TankPaintStill(benchmark::State& state)
{
    Tank tank;
    tank.setSize(284, 144);
    const float v = static_cast<float>(state.range(0)) / 2.0f;
    tank.setValues(v, v, v, v, v);
    juce::Image image(juce::Image::ARGB, 284, 144, true);
    for (auto _ : state)
    {
        paintInto(tank, image);
        benchmark::ClobberMemory();
    }
    state.SetLabel(juce::String(v).toStdString());
}
BENCHMARK(BM_TankPaintStill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Every control moving: new values and counters on every paint.
void BM_TankPaintAnimated(benchmark::State& state)
{
    Tank tank;
    tank.setSize(284, 144);
    juce::Image image(juce::Image::ARGB, 284, 144, true);
    int t = 0;
    for (auto _ : state)
    {
        const float v = sweep(t++);
        tank.setValues(v, 1.0f - v, v, 1.0f - v, v);
        paintInto(tank, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TankPaintAnimated)->Unit(benchmark::kMicrosecond);

// A readout given a new value on every paint.
template <typename Readout, typename ValueOfTick>
void paintChangingReadout(benchmark::State& state, Readout& readout, int width, int height, ValueOfTick valueOf)
{
    readout.setSize(width, height);
    juce::Image image(juce::Image::ARGB, width, height, true);
    int t = 0;
    for (auto _ : state)
    {
        readout.setValue(valueOf(t++));
        paintInto(readout, image);
        benchmark::ClobberMemory();
    }
}

void BM_GlitchNumberPaint(benchmark::State& state)
{
    GlitchNumber readout(0);
    paintChangingReadout(state, readout, 36, 16, [](int t) { return static_cast<float>(10 + t % 290); });
}
BENCHMARK(BM_GlitchNumberPaint)->Unit(benchmark::kMicrosecond);

void BM_QualtyReadoutPaint(benchmark::State& state)
{
    QualtyReadout readout;
    paintChangingReadout(state, readout, 86, 33, sweep);
}
BENCHMARK(BM_QualtyReadoutPaint)->Unit(benchmark::kMicrosecond);

// One editor tick in which every display here changed: the tank, the four
// glitch readouts and the quality readout, each repainted once.
void BM_AllDisplaysOneFrame(benchmark::State& state)
{
    Tank tank;
    tank.setSize(284, 144);
    juce::Image tankImage(juce::Image::ARGB, 284, 144, true);
    std::array<GlitchNumber, 4> readouts{GlitchNumber(0), GlitchNumber(1), GlitchNumber(2), GlitchNumber(3)};
    juce::Image readoutImage(juce::Image::ARGB, 36, 16, true);
    QualtyReadout qualty;
    qualty.setSize(86, 33);
    juce::Image qualtyImage(juce::Image::ARGB, 86, 33, true);
    for (auto& r : readouts)
        r.setSize(36, 16);
    int t = 0;
    for (auto _ : state)
    {
        const float v = sweep(t++);
        tank.setValues(v, 1.0f - v, v, 1.0f - v, v);
        paintInto(tank, tankImage);
        for (auto& r : readouts)
        {
            r.setValue(v * 20000.0f);
            paintInto(r, readoutImage);
        }
        qualty.setValue(v);
        paintInto(qualty, qualtyImage);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllDisplaysOneFrame)->Unit(benchmark::kMicrosecond);
} // namespace
