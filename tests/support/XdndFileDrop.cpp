/*
 * Plays the XDND drag source over a connection of its own. The constructor builds the
 * text/uri-list, picks the target, creates a hidden source window, claims XdndSelection with it
 * and sends XdndEnter. Each step then drains the queued events: it hands the list to selection
 * requests, answers the first XdndStatus with XdndPosition and the next with XdndDrop, and notes
 * XdndFinished. All state lives in State, and without a display step always returns false.
 */
#include "XdndFileDrop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>

struct XdndFileDrop::State
{
    Display* display = nullptr;
    Window source = 0;
    Window target = 0;
    std::string uriList;
    // Root x sits in the high 16 bits and y in the low ones, as XdndPosition carries them: (100,
    // 50) gives 6553650.
    long rootPosition = 0;
    int statusesSeen = 0;
    bool dropSent = false;
    bool finished = false;

    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    bool isDropAware(Window w) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // A window counts as aware when one item of the property is read; the version it holds is
        // not checked.
        const bool aware = XGetWindowProperty(display, w, atom("XdndAware"), 0, 1, False, AnyPropertyType, &type,
                                              &format, &count, &remaining, &data) == Success &&
                           count == 1;
        if (data != nullptr)
            XFree(data);
        return aware;
    }

    // The deepest drop-aware window at or below w.
    Window innermostDropAware(Window w, int depth, int& bestDepth) const
    {
        Window best = isDropAware(w) ? w : 0;
        if (best != 0)
            bestDepth = depth;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, w, &root, &parent, &children, &count) == 0)
            return best;
        for (unsigned int i = 0; i < count; ++i)
        {
            int childDepth = -1;
            const Window found = innermostDropAware(children[i], depth + 1, childDepth);
            // Only a strictly deeper find wins, so a child replaces its ancestor, while at equal
            // depth the first one XQueryTree lists stays: A unaware, holding B aware at depth 1,
            // which holds C aware at depth 2, gives C.
            if (found != 0 && childDepth > bestDepth)
            {
                best = found;
                bestDepth = childDepth;
            }
        }
        if (children != nullptr)
            XFree(children);
        return best;
    }

    void send(const char* type, long l1, long l2, long l3, long l4)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = target;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        // Every XDND message names the source window first.
        event.xclient.data.l[0] = long(source);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display, target, False, NoEventMask, &event);
        XFlush(display);
    }

    void answer(const XSelectionRequestEvent& request)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        // Any other request gets property None, which refuses it.
        if (request.target == atom("text/uri-list") && request.property != None)
        {
            XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uriList.data()), int(uriList.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
    }
};

namespace
{
std::string fileUri(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path)
        if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            uri += char(c);
        else
            uri += {'%', hex[c >> 4], hex[c & 15]};
    return uri;
}
} // namespace

XdndFileDrop::XdndFileDrop(unsigned long window, const std::vector<std::string>& paths, int x, int y) : state(new State)
{
    auto& s = *state;
    s.display = XOpenDisplay(nullptr);
    if (s.display == nullptr)
        return;
    for (const auto& path : paths)
        s.uriList += fileUri(path) + "\r\n";
    const Window root = DefaultRootWindow(s.display);
    int depth = -1;
    s.target = s.innermostDropAware(Window(window), 0, depth);
    if (s.target == 0)
        s.target = Window(window);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // The drop point in root coordinates, which is what XdndPosition carries.
    XTranslateCoordinates(s.display, Window(window), root, x, y, &rootX, &rootY, &child);
    s.rootPosition = long(rootX) << 16 | long(rootY);

    // An unmapped 1 x 1 window, there only to own the selection and be named as the source.
    s.source = XCreateSimpleWindow(s.display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(s.display, s.atom("XdndSelection"), s.source, CurrentTime);
    // Version 3 goes in the top byte of l[1]; its low bit left clear says the types are the ones
    // in l[2..4], here only text/uri-list.
    s.send("XdndEnter", 3L << 24, long(s.atom("text/uri-list")), None, None);
}

XdndFileDrop::~XdndFileDrop()
{
    // Also reached when the display never opened; State is deleted either way.
    if (state->display != nullptr)
    {
        if (state->source != 0)
            XDestroyWindow(state->display, state->source);
        XCloseDisplay(state->display);
    }
    delete state;
}

bool XdndFileDrop::step()
{
    auto& s = *state;
    if (s.display == nullptr)
        return false;
    // Handles only what is already queued and never blocks, so the caller alternates it with the
    // target's own event loop until it returns true.
    while (XPending(s.display) > 0)
    {
        XEvent event;
        XNextEvent(s.display, &event);
        if (event.type == SelectionRequest)
            s.answer(event.xselectionrequest);
        else if (event.type == ClientMessage && event.xclient.message_type == s.atom("XdndStatus"))
        {
            // The target answers the enter with a status; then one position
            // where the drop goes, then the drop itself.
            if (++s.statusesSeen == 1)
                s.send("XdndPosition", 0, s.rootPosition, CurrentTime, long(s.atom("XdndActionCopy")));
            else if (!s.dropSent)
            {
                // l[2] carries the timestamp of the drop.
                s.send("XdndDrop", 0, CurrentTime, 0, 0);
                s.dropSent = true;
            }
        }
        else if (event.type == ClientMessage && event.xclient.message_type == s.atom("XdndFinished"))
            s.finished = true;
    }
    // finished stays true once set; a target that never sends XdndFinished keeps this false.
    return s.finished;
}
