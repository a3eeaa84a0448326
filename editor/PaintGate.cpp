#include "editor/PaintGate.h"

PaintGate::PaintGate(juce::Component& owner) : component(owner) {}

void PaintGate::setOpen(bool shouldBeOpen)
{
    if (open == shouldBeOpen)
        return;
    open = shouldBeOpen;
    // Whatever changed while closed was never drawn.
    if (open)
        component.repaint();
}

void PaintGate::paint(juce::Graphics& g)
{
    // Nothing is cached: what the parent would have drawn without a gate.
    component.paintEntireComponent(g, false);
}

bool PaintGate::invalidateAll()
{
    return open;
}

bool PaintGate::invalidate(const juce::Rectangle<int>&)
{
    return open;
}

void PaintGate::releaseResources() {}
