/*
 * Opens its own X connection, then creates a borderless window with a black background on the root
 * window and maps it. setMapped waits for the server after each map or unmap, and the destructor
 * destroys the window before closing the connection. If no display opened, every call does
 * nothing.
 */
#include "ParentXWindow.h"

#include <X11/Xlib.h>

ParentXWindow::ParentXWindow(int width, int height, int x, int y)
{
    auto* d = XOpenDisplay(nullptr);
    display = d;
    if (d == nullptr)
        return;
    // Border width 0, with border and background pixel values of 0.
    window = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), 0, 0, 0);
    setMapped(true);
}

ParentXWindow::~ParentXWindow()
{
    auto* d = static_cast<Display*>(display);
    if (d == nullptr)
        return;
    if (window != 0)
        XDestroyWindow(d, window);
    XCloseDisplay(d);
}

void ParentXWindow::setMapped(bool mapped)
{
    auto* d = static_cast<Display*>(display);
    if (d == nullptr || window == 0)
        return;
    if (mapped)
        XMapWindow(d, window);
    else
        XUnmapWindow(d, window);
    // The round trip means the map state has reached the server before the caller goes on.
    XSync(d, False);
}
