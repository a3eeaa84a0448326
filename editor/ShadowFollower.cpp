#include "editor/ShadowFollower.h"

std::function<void()> shadowFollower(juce::Slider& fader, SliderShadow& shadow)
{
    return [&fader, target = juce::Component::SafePointer<SliderShadow>(&shadow)]
    {
        if (target == nullptr)
            return;
        // Linear over the fader's range (faders have no skew): the top of the
        // shadow's travel at the fader's maximum.
        const double v = fader.getValue();
        const double lo = fader.getMinimum();
        const double hi = fader.getMaximum();
        target->setValue(float(1.0 - (v - lo) / (hi - lo)));
        target->repaint();
    };
}
