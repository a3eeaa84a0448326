#pragma once

// Reaching the windows that a hosted plug-in makes inside a host's window.

#include <vector>

// `window` and every window inside it, at any depth, as they are now.
std::vector<unsigned long> windowTree(unsigned long window);

// Sends a left-button press or release at (x, y) of `window` straight to the
// clients that listen for it there, as the server would deliver a click on
// it, without moving the pointer, which other test programs on the same
// server share.
void sendLeftButton(unsigned long window, int x, int y, bool pressed);
