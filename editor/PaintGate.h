#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Installed as a component's cached image, it holds back every repaint that
// the component and its children ask for while closed, so a window that
// cannot be seen costs no painting at all; opening it repaints the whole
// component at once, which shows the present state. While open it lets every
// repaint through and paints the component as usual. The component owns it
// (juce::Component::setCachedComponentImage). Message thread.
class PaintGate : public juce::CachedComponentImage
{
  public:
    explicit PaintGate(juce::Component& owner);

    void setOpen(bool shouldBeOpen);
    bool isOpen() const noexcept { return open; }

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override;

  private:
    juce::Component& component;
    bool open = true;

    JUCE_DECLARE_NON_COPYABLE(PaintGate)
};
