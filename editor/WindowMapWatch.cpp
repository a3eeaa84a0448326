// JUCE opens libX11 itself at run time: the watch goes through its symbol
// table, so the plug-in links no X library.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/WindowMapWatch.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#if JUCE_LINUX || JUCE_BSD

struct WindowMapWatch::Connection
{
    explicit Connection(WindowMapWatch& ownerIn) : owner(ownerIn)
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* juceDisplay = system != nullptr ? system->getDisplay() : nullptr;
        if (juceDisplay == nullptr)
            return;
        // The same server as the framework's windows, on a connection of our
        // own: what it selects there is ours alone, and the framework's event
        // masks on the host's windows and on its own stay as they are.
        display = x().xOpenDisplay(DisplayString(juceDisplay));
        if (display == nullptr)
            return;
        fd = x().xConnectionNumber(display);
        // The event loop may already have taken this callback for its current
        // round when the editor goes (deleted under the message manager's lock
        // from a host's thread while the message thread waits in that round):
        // the callback asks the token whether the connection still exists.
        juce::LinuxEventLoop::registerFdCallback(fd,
                                                 [token = alive](int)
                                                 {
                                                     if (*token != nullptr)
                                                         (*token)->takeEvents();
                                                 });
    }

    ~Connection()
    {
        *alive = nullptr;
        if (display == nullptr)
            return;
        juce::LinuxEventLoop::unregisterFdCallback(fd);
        x().xCloseDisplay(display); // every selection made here goes with it
    }

    static juce::X11Symbols& x() { return *juce::X11Symbols::getInstance(); }

    bool isOpen() const noexcept { return display != nullptr; }

    // A window of the chain can be destroyed at any moment (a host closing
    // its plug-in window may do so), and a request about it then fails.
    // Xlib hands the errors of every connection to one handler for the whole
    // process, the host toolkit's, which may end the process on any error it
    // did not expect; so the requests here run under a handler that ignores
    // them, and are synced, with every error they caused taken, before the
    // host's handler is back. Message thread, like the host's own X calls.
    class ErrorsIgnored
    {
      public:
        explicit ErrorsIgnored(::Display* d) : display(d), previous(x().xSetErrorHandler(ignore)) {}
        ~ErrorsIgnored()
        {
            x().xSync(display, False);
            x().xSetErrorHandler(previous);
        }

      private:
        static int ignore(::Display*, XErrorEvent*) { return 0; }
        ::Display* display;
        XErrorHandler previous;
        JUCE_DECLARE_NON_COPYABLE(ErrorsIgnored)
    };

    // Selects the structure events of `window` and of each ancestor below the
    // root, then reads their map states: selected first, so a change in
    // between is not missed.
    void watch(::Window window)
    {
        forget();
        watched = window;
        if (display == nullptr || window == 0)
            return;
        walk(window);
        report();
    }

    void walk(::Window window)
    {
        const ErrorsIgnored scope(display);
        for (auto w = window; w != 0;)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (x().xQueryTree(display, w, &root, &parent, &children, &count) == 0)
                break;
            if (children != nullptr)
                x().xFree(children);
            if (w == root)
                break;
            x().xSelectInput(display, w, StructureNotifyMask);
            XWindowAttributes attributes{};
            if (x().xGetWindowAttributes(display, w, &attributes) == 0)
                break;
            chain.push_back({w, attributes.map_state != IsUnmapped});
            w = parent;
        }
    }

    void forget()
    {
        if (display != nullptr && !chain.empty())
        {
            const ErrorsIgnored scope(display);
            for (const auto& link : chain)
                x().xSelectInput(display, link.window, NoEventMask);
        }
        chain.clear();
        watched = 0;
    }

    // Runs whenever the connection has data: every event the server sent.
    void takeEvents()
    {
        bool rewalk = false;
        while (display != nullptr && x().xPending(display) > 0)
        {
            XEvent event{};
            x().xNextEvent(display, &event);
            auto link =
                std::find_if(chain.begin(), chain.end(), [&](const Link& l) { return l.window == event.xany.window; });
            if (link == chain.end())
                continue;
            switch (event.type)
            {
            case MapNotify:
                link->mapped = true;
                break;
            case UnmapNotify:
                link->mapped = false;
                break;
            case ReparentNotify:
            case DestroyNotify:
                // The chain above this window is another one now.
                rewalk = true;
                break;
            default:
                break;
            }
        }
        if (rewalk && watched != 0 && owner.component.getPeer() != nullptr)
            watch(watched);
        else
            report();
    }

    void report()
    {
        owner.update(std::all_of(chain.begin(), chain.end(), [](const Link& l) { return l.mapped; }));
    }

    struct Link
    {
        ::Window window;
        bool mapped;
    };

    WindowMapWatch& owner;
    // Read and cleared on the message thread, or while it waits for the lock.
    std::shared_ptr<Connection*> alive = std::make_shared<Connection*>(this);
    ::Display* display = nullptr;
    int fd = -1;
    ::Window watched = 0;
    std::vector<Link> chain; // the window first, then its ancestors
};

#else

struct WindowMapWatch::Connection
{
    explicit Connection(WindowMapWatch&) {}
    bool isOpen() const noexcept { return false; }
    void watch(void*) {}
    void forget() {}
};

#endif

WindowMapWatch::WindowMapWatch(juce::Component& c, std::function<void()> callback)
    : juce::ComponentMovementWatcher(&c), component(c), onChange(std::move(callback))
{
    componentPeerChanged();
}

WindowMapWatch::~WindowMapWatch() = default;

bool WindowMapWatch::isWatching() const noexcept
{
    return connection != nullptr && connection->isOpen();
}

void WindowMapWatch::componentPeerChanged()
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
    {
        // No window: nothing hides it from anyone (and a component painted
        // into an image goes on as always).
        connection.reset();
        update(true);
        return;
    }
    if (connection == nullptr)
        connection = std::make_unique<Connection>(*this);
#if JUCE_LINUX || JUCE_BSD
    connection->watch(reinterpret_cast<::Window>(peer->getNativeHandle()));
#endif
}

void WindowMapWatch::update(bool nowMapped)
{
    if (nowMapped == mapped)
        return;
    mapped = nowMapped;
    if (onChange)
        onChange();
}
