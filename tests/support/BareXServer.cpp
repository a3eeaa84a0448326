#include "BareXServer.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <initializer_list>

namespace
{
// A host installs its own X error handler; Xlib's default one ends the process
// on any error (JUCE replaces it only in stand-alone apps). The test programs
// report an error and carry on, as a host does, so a request that races a
// window's destruction on a shared server cannot end a whole test run; what
// the tests check still catches a window that is really wrong.
int reportXError(Display*, XErrorEvent* e)
{
    std::fprintf(stderr, "X error %d on request %d.%d (ignored)\n", int(e->error_code), int(e->request_code),
                 int(e->minor_code));
    return 0;
}
} // namespace

void prepareBareXServer()
{
    XSetErrorHandler(reportXError);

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
