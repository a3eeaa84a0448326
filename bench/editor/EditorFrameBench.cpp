// One 16 ms frame of the open editor as its window paints it: the timers of
// the animated children tick, and the areas they asked to repaint are painted
// through the whole editor (background, the children beneath and above) into
// a back buffer, as the window's repaint path does. Idle, that is the two
// screens; in help mode also the hovered control's tooltip and the help
// panel's fading self-care diagram.
#include "editor/HelpPanel.h"
#include "editor/SpoolieAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Records the areas a component asks to repaint, instead of a window.
struct RepaintProbe : juce::CachedComponentImage
{
    juce::RectangleList<int> areas;
    juce::Component* owner = nullptr;

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.add(owner->getLocalBounds());
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& a) override
    {
        areas.add(a);
        return false;
    }
    void releaseResources() override {}
};

struct OpenEditor
{
    SpoolieAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor{processor.createEditorIfNeeded()};
    juce::Image buffer{juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true};
    std::vector<juce::Component*> animated;
    juce::RectangleList<int> alsoDirty; // asked for outside the ticks, in editor coordinates

    ~OpenEditor() { processor.editorBeingDeleted(editor.get()); }

    juce::Component& child(const char* key) { return *editor->findChildWithID(key); }

    // Ticks every animated child once and paints what they asked for.
    void frame()
    {
        juce::RectangleList<int> dirty(alsoDirty);
        alsoDirty.clear();
        for (auto* c : animated)
        {
            auto* probe = new RepaintProbe(); // owned by c until detached
            probe->owner = c;
            c->setCachedComponentImage(probe);
            probe->areas.clear(); // installing it repaints once
            if (auto* timer = dynamic_cast<ClockedTimer*>(c))
                timer->timerCallback();
            else
                c->repaint(); // a tooltip's text is set, and it repaints, every tick
            for (auto r : probe->areas)
                dirty.add(r + c->getPosition());
            c->setCachedComponentImage(nullptr);
        }
        for (auto r : dirty)
            buffer.clear(r);
        juce::Graphics g(buffer);
        g.reduceClipRegion(dirty);
        editor->paintEntireComponent(g, false);
    }
};

void BM_EditorIdleFrame(benchmark::State& state)
{
    OpenEditor open;
    open.animated = {&open.child("Sanity Screen"), &open.child("Sanity Text")};
    for (auto _ : state)
        open.frame();
}
BENCHMARK(BM_EditorIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorHelpFadeFrame(benchmark::State& state)
{
    OpenEditor open;
    auto& panel = dynamic_cast<HelpPanel&>(open.child("Help Panel"));
    auto& tip = open.child("SELFCARE Tooltip");
    panel.setVisible(true);
    tip.setVisible(true);
    open.animated = {&open.child("Sanity Screen"), &open.child("Sanity Text"), &panel, &tip};
    int frames = 0;
    for (auto _ : state)
    {
        // A fresh fade-in every 40 frames keeps the diagram fading; the page
        // change repaints the whole panel.
        if (frames++ % 40 == 0)
        {
            panel.setParam(panel.getRow() == 16 ? 17 : 16);
            open.alsoDirty.add(panel.getBounds());
        }
        open.frame();
    }
}
BENCHMARK(BM_EditorHelpFadeFrame)->Unit(benchmark::kMicrosecond);
} // namespace
