#include "BareXServer.h"

#include <X11/Xlib.h>

#include <initializer_list>

void prepareBareXServer()
{
    // The connection stays open: closing the server's last one would reset
    // it and forget the atom again.
    static Display* const display = XOpenDisplay(nullptr);
    if (display != nullptr)
    {
        // The ICCCM atoms JUCE takes only if they exist, yet then uses as if
        // they did (WM_PROTOCOLS on every new window, WM_STATE on every move).
        for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE"})
            XInternAtom(display, name, False);
        XFlush(display);
    }
}
