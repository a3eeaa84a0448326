#pragma once

#include <juce_core/juce_core.h>

// The layout file last dropped onto the editor. The processor only keeps it,
// so it outlives the editor window; the state never saves it.
struct LayoutFileWatch
{
    juce::File path;
    juce::Time lastWriteTime;
};
