#pragma once

// Counts the repaints asked of a component, without a window:
// JUCE hands every repaint() of a visible component to its cached image
// first, so a cache that only counts sees each request once.

#include <juce_gui_basics/juce_gui_basics.h>

#include <ostream>
#include <vector>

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
        counter->repaints = counter->wholeRepaints = 0;
        return *counter;
    }

    int count() const noexcept { return repaints; }
    // Of those, the repaints of the whole component, and the last area asked
    // for by a repaint of part of it.
    int wholeCount() const noexcept { return wholeRepaints; }
    juce::Rectangle<int> lastArea() const noexcept { return area; }

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++repaints;
        ++wholeRepaints;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& a) override
    {
        ++repaints;
        area = a;
        return true;
    }
    void releaseResources() override {}

  private:
    RepaintCounter() = default;
    int repaints = 0;
    int wholeRepaints = 0;
    juce::Rectangle<int> area;
};

// A named run of inputs fed to a display one after another, and how many
// repaints the run must cause.
template <typename Input> struct RepaintCase
{
    const char* name;
    std::vector<Input> inputs;
    int repaints;
};

template <typename Input> std::ostream& operator<<(std::ostream& os, const RepaintCase<Input>& c)
{
    return os << c.name;
}

// Feeds the case's inputs to a shown `component` through `feed` and returns
// the repaints they caused.
template <typename Input, typename Feed>
int repaintsOf(juce::Component& component, const RepaintCase<Input>& c, Feed feed)
{
    auto& counter = RepaintCounter::attach(component);
    for (const auto& input : c.inputs)
        feed(input);
    return counter.count();
}
} // namespace editor_test
