#pragma once

#include "editor/SliderShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The change callback that keeps a fader's shadow in step with its thumb:
// install it with the fader's TextureSlider::setOnValueChange. The fader holds
// the callback, so it outlives nothing it refers to; a shadow deleted first is
// simply no longer moved. Message thread only.
std::function<void()> shadowFollower(juce::Slider& fader, SliderShadow& shadow);
