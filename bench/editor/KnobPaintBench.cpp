// Time to paint one filmstrip slider into an image, as the message thread does
// on every change of its value: a knob (one frame at its own size), a glitch
// slider (one frame scaled into the component) and a fader (the thumb picture).
// The value steps on each iteration so that a new frame is drawn every time.

#include "editor/EditorLayout.h"
#include "editor/HelpRowKeys.h"
#include "editor/LookAndFeel_Quillon.h"
#include "editor/SliderTable.h"
#include "processor/SpoolieAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The editor's own slider of this key, sized as the default layout sizes it.
void paintSlider(benchmark::State& state, const char* key)
{
    LookAndFeel_Quillon lookAndFeel;
    SpoolieAudioProcessor processor;
    const auto owned = makeTextureSlider(*findSliderRow(key), processor, lookAndFeel);
    auto& slider = *owned;
    EditorLayout layout(helpRowKeys());
    layout.load(EditorLayout::defaultDocument());
    const auto placement = layout.placementOf(key);
    slider.setBounds(placement.bounds.withZeroOrigin());
    slider.imageOffset = placement.imageOffset;
    juce::Image target(juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);

    const double lo = slider.getMinimum();
    const double span = slider.getMaximum() - lo;
    int step = 0;
    for (auto _ : state)
    {
        slider.setValue(lo + span * double(step++ % 64) / 63.0, juce::dontSendNotification);
        target.clear(target.getBounds());
        juce::Graphics g(target);
        slider.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(target.getPixelData());
    }
    slider.setLookAndFeel(nullptr);
}

void BM_PaintKnob(benchmark::State& state)
{
    paintSlider(state, "Qualty Knob");
}
void BM_PaintGlitchSlider(benchmark::State& state)
{
    paintSlider(state, "Glitch Center Slider");
}
void BM_PaintFader(benchmark::State& state)
{
    paintSlider(state, "Self Care Slider");
}
} // namespace

BENCHMARK(BM_PaintKnob)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintGlitchSlider)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFader)->Unit(benchmark::kMicrosecond);
