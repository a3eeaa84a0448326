#pragma once

// Test programs open windows on Xvfb, an X server with no window manager.
// JUCE 7.0.5 sets a new window's WM_PROTOCOLS and reads its WM_STATE as soon
// as it goes on the desktop; those atoms exist only once a window manager (or
// anyone) has made them, and without them the requests fail with BadAtom,
// which Xlib's default handler (JUCE installs its own only in stand-alone
// apps) turns into the end of the process. Call before JUCE opens its display.
void prepareBareXServer();
