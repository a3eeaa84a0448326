#pragma once

// Counts the repaints asked of a component, without a window:
// JUCE hands every repaint() of a visible component to its cached image
// first, so a cache that only counts sees each request once.

#include <juce_gui_basics/juce_gui_basics.h>

namespace editor_test
{
class RepaintCounter : public juce::CachedComponentImage
{
  public:
    // Makes `component` visible (hidden components drop repaints) and starts
    // counting; the component owns the counter from then on.
    static RepaintCounter& attach(juce::Component& component)
    {
        component.setVisible(true);
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage(counter);
        // Installing a cached image repaints once by itself.
        counter->repaints = 0;
        return *counter;
    }

    int count() const noexcept { return repaints; }

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++repaints;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}

  private:
    RepaintCounter() = default;
    int repaints = 0;
};
} // namespace editor_test
