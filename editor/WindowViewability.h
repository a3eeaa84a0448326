#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether the native window that shows `component` can be seen at all: on X11
// its map state is IsViewable (mapped, and so is every ancestor: a host that
// hides a plug-in's window by unmapping its own leaves the plug-in's window
// mapped but unviewable); on Windows it and its ancestors are visible and its
// top-level window is not minimised. True when the component has no window
// (its repaints reach no screen, so there is nothing to hold back) and where
// the system cannot say.
//
// Message thread. On X11 one round trip to the server: the editor asks it only
// where it cannot watch the window's mapping (WindowMapWatch), and a held
// slider asks it on its poll.
bool isWindowViewable(const juce::Component& component);
