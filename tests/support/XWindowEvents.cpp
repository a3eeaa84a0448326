/*
 * Both functions share one display connection, opened on first use and kept for the life of the
 * process; when it cannot be opened, windowTree returns an empty list and sendLeftButton sends
 * nothing.
 */
#include "XWindowEvents.h"

#include <X11/Xlib.h>

namespace
{
Display* display()
{
    static Display* const d = XOpenDisplay(nullptr);
    return d;
}

void collect(Display* d, Window window, std::vector<unsigned long>& into)
{
    // A window is listed before its children, and even when XQueryTree fails: A holding B (which
    // holds D) and then C gives A, B, D, C.
    into.push_back(window);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        collect(d, children[i], into);
    if (children != nullptr)
        XFree(children);
}
} // namespace

std::vector<unsigned long> windowTree(unsigned long window)
{
    std::vector<unsigned long> tree;
    if (auto* d = display())
        collect(d, window, tree);
    return tree;
}

void sendLeftButton(unsigned long window, int x, int y, bool pressed)
{
    auto* d = display();
    if (d == nullptr)
        return;
    XEvent event{};
    auto& b = event.xbutton;
    b.type = pressed ? ButtonPress : ButtonRelease;
    b.display = d;
    b.window = window;
    b.root = DefaultRootWindow(d);
    b.subwindow = None;
    b.time = CurrentTime;
    b.x = x;
    b.y = y;
    b.x_root = x;
    b.y_root = y;
    b.state = pressed ? 0 : Button1Mask; // the buttons held before this event
    b.button = Button1;
    b.same_screen = True;
    // Propagate is False, so the event reaches only clients that selected that button mask on this
    // very window, not its ancestors.
    XSendEvent(d, window, False, pressed ? ButtonPressMask : ButtonReleaseMask, &event);
    XSync(d, False);
}
