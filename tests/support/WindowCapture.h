#pragma once

// What an X window shows on screen, read back from the X server: the host
// tests compare a hosted plug-in window with the editor drawn in-process.

#include <cstddef>
#include <cstdint>
#include <vector>

struct CapturedWindow
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB, row by row

    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The window's area (including the windows inside it, as they are drawn),
// or an empty capture when the window cannot be read.
CapturedWindow captureXWindow(unsigned long window);

// How many windows of this process the X server has (those whose
// _NET_WM_PID names it, which JUCE sets on every window it makes); other test
// programs may share the server.
int countOwnXWindows();
