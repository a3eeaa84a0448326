/*
 * Drives the pointer over a display connection of its own, kept only when XTEST is present, so
 * every method does nothing while it is null. Each request ends in XSync, and the destructor
 * releases a held button, returns the pointer to where the constructor found it, then closes the
 * connection.
 */
#include "XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XTestPointer::XTestPointer()
{
    auto* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay(d);
        return;
    }
    ::Window root = 0, child = 0;
    int winX = 0, winY = 0;
    unsigned int mask = 0;
    // Root-relative start position for the destructor; the display is stored only after this, so
    // isAvailable stays false on every failure path.
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &homeX, &homeY, &winX, &winY, &mask);
    display = d;
}

XTestPointer::~XTestPointer()
{
    auto* d = static_cast<Display*>(display);
    if (d == nullptr)
        return;
    if (held)
        releaseLeftButton();
    moveTo(homeX, homeY);
    XCloseDisplay(d);
}

void XTestPointer::moveTo(int x, int y)
{
    auto* d = static_cast<Display*>(display);
    if (d == nullptr)
        return;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void XTestPointer::pressAt(int x, int y)
{
    auto* d = static_cast<Display*>(display);
    if (d == nullptr)
        return;
    XGrabServer(d);
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XUngrabServer(d);
    XSync(d, False);
    held = true;
}

void XTestPointer::releaseLeftButton()
{
    auto* d = static_cast<Display*>(display);
    if (d == nullptr)
        return;
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    held = false;
}
