// Paint cost of the help-mode components on the message thread: the help
// panel while the self-care diagram fades (its diagram repaints every 16 ms
// then), the whole panel as a page change paints it, and a tooltip
// (repainted every 16 ms while its control is hovered).

#include "editor/HelpPanel.h"
#include "editor/ToolTip.h"

#include <VarnokBinaryData.h>

#include <benchmark/benchmark.h>

namespace
{
constexpr const char* kHelpText =
    "I try to look after myself. At one hundred I succeed, and nothing in my pitch moves.\n\n"
    "Lower this and my composure slips: the bands are shifted in frequency, away from any key you know, "
    "gliding with the tempo of your song. At zero I have stopped trying.";

// The panel as the default layout places it, every row with a text.
struct LaidOutPanel
{
    HelpPanel panel;

    LaidOutPanel()
    {
        panel.setSize(608, 408);
        for (auto* c : panel.getChildren())
            c->setBounds(c->getComponentID() == "Text Box" ? juce::Rectangle<int>(10, 233, 373, 140)
                                                           : juce::Rectangle<int>(10, 195, 383, 11));
        for (int r = 0; r <= 18; ++r)
            panel.setHelpText(r, kHelpText);
        panel.setVisible(true);
    }
};

// One repaint of `area` of `c` into a back buffer, as a window's would be.
void paintInto(juce::Image& buffer, juce::Component& c, juce::Rectangle<int> area = {})
{
    if (area.isEmpty())
        area = c.getLocalBounds();
    buffer.clear(area);
    juce::Graphics g(buffer);
    g.reduceClipRegion(area);
    c.paintEntireComponent(g, false);
}

// Remembers the area a component asks to repaint, in place of a window.
struct RepaintArea : juce::CachedComponentImage
{
    juce::Rectangle<int> area;

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        area = {};
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& a) override
    {
        area = a;
        return false;
    }
    void releaseResources() override {}
};

juce::Font mainFont()
{
    juce::Font f(
        juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf, (size_t)BinaryData::PrintChar21_ttfSize));
    f.setHeight(10.0f);
    return f;
}

// The panel with its self-care fade kept under way (a fresh fade-in every
// 40 frames), painted one 16 ms frame at a time: a timer tick, then the area
// that the tick asked to repaint, as a window would paint it.
struct FadingPanel
{
    LaidOutPanel p;
    RepaintArea* repaints = new RepaintArea(); // owned by the panel
    juce::Image buffer{juce::Image::ARGB, 608, 408, true};
    int frames = 0;

    FadingPanel() { p.panel.setCachedComponentImage(repaints); }

    void frame()
    {
        if (frames++ % 40 == 0)
            p.panel.setParam(p.panel.getRow() == 16 ? 17 : 16);
        p.panel.timerCallback();
        paintInto(buffer, p.panel, repaints->area);
    }
};

void BM_HelpPanelPaintFading(benchmark::State& state)
{
    FadingPanel fading;
    for (auto _ : state)
        fading.frame();
    const auto area = fading.repaints->area;
    state.counters["area_px"] = (double)(area.getWidth() * area.getHeight());
}
BENCHMARK(BM_HelpPanelPaintFading)->Unit(benchmark::kMicrosecond);

// The whole panel while fading, as a page change mid-fade paints it.
void BM_HelpPanelPaintWholeFading(benchmark::State& state)
{
    LaidOutPanel p;
    juce::Image buffer(juce::Image::ARGB, 608, 408, true);
    int paints = 0;
    for (auto _ : state)
    {
        if (paints++ % 40 == 0)
            p.panel.setParam(p.panel.getRow() == 16 ? 17 : 16);
        paintInto(buffer, p.panel);
    }
}
BENCHMARK(BM_HelpPanelPaintWholeFading)->Unit(benchmark::kMicrosecond);

void BM_HelpPanelPaintStillPage(benchmark::State& state)
{
    LaidOutPanel p;
    p.panel.setParam(4);
    juce::Image buffer(juce::Image::ARGB, 608, 408, true);
    for (auto _ : state)
        paintInto(buffer, p.panel);
}
BENCHMARK(BM_HelpPanelPaintStillPage)->Unit(benchmark::kMicrosecond);

void BM_ToolTipSetTextAndPaint(benchmark::State& state)
{
    ToolTip tip(mainFont());
    tip.setBounds(0, 0, 76, 24);
    juce::Image buffer(juce::Image::ARGB, 76, 24, true);
    int i = 0;
    for (auto _ : state)
    {
        tip.setText(juce::String(-38.0 + 0.1 * (i++ % 50), 1) + " dB");
        paintInto(buffer, tip);
    }
}
BENCHMARK(BM_ToolTipSetTextAndPaint)->Unit(benchmark::kMicrosecond);

// Everything help mode animates in one 16 ms frame: the fading diagram and
// the hovered control's tooltip.
void BM_HelpModeFrame(benchmark::State& state)
{
    FadingPanel fading;
    ToolTip tip(mainFont());
    tip.setBounds(0, 0, 76, 24);
    juce::Image tipBuffer(juce::Image::ARGB, 76, 24, true);
    for (auto _ : state)
    {
        fading.frame();
        tip.setText(juce::String(fading.frames % 100) + "%");
        paintInto(tipBuffer, tip);
    }
}
BENCHMARK(BM_HelpModeFrame)->Unit(benchmark::kMicrosecond);
} // namespace
