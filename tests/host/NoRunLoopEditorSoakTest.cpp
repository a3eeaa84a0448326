// Editors of a host that gives their views no run loop, so that the plug-in's
// own message thread runs JUCE's event loop while the host's thread attaches
// and removes views on the same X connection of the plug-in's: three
// instances' editors closed and opened again in turn for as long as
// VARNOK_SOAK_SECONDS says (the soak's own ctest sets it), every step under a
// hang detector.
#include "FrameWithoutRunLoop.h"
#include "HangDetector.h"
#include "RawVst3Effect.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include "ParentXWindow.h"

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace
{
// Whether the host's window `parent` holds a viewable window (the plug-in's).
bool holdsViewableWindow(Display* display, Window parent)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0)
        return false;
    bool viewable = false;
    for (unsigned int i = 0; i < count && !viewable; ++i)
    {
        XWindowAttributes attributes{};
        viewable = XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
    }
    if (children != nullptr)
        XFree(children);
    return viewable;
}

// One instance with a window of the host's to open its editor in.
struct Slot
{
    RawVst3Effect effect;
    ParentXWindow window;
    FrameWithoutRunLoop frame;
    Steinberg::IPlugView* view = nullptr;

    // Below the screen's top, where the other host and editor tests read
    // their windows back, while they run beside the soak.
    explicit Slot(int x) : window(608, 773, x, 800) {}

    ~Slot() { close(); }

    // Opens the editor and waits until its window shows in the host's.
    void open(Display* probe)
    {
        view = effect.createEditorView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->setFrame(&frame), Steinberg::kResultTrue);
        ASSERT_EQ(view->attached(window.nativeHandle(), Steinberg::kPlatformTypeX11EmbedWindowID),
                  Steinberg::kResultTrue);
        while (!holdsViewableWindow(probe, window.id()))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void close()
    {
        if (view == nullptr)
            return;
        EXPECT_EQ(view->removed(), Steinberg::kResultTrue);
        view->setFrame(nullptr);
        view->release();
        view = nullptr;
    }
};

// Counts the X errors of this process (the plug-in's connection included)
// while it lives, then hands them on to the handler it replaced.
class XErrorCounter
{
  public:
    XErrorCounter() { previous = XSetErrorHandler(count); }
    ~XErrorCounter() { XSetErrorHandler(previous); }

    int errors() const { return counted.load(); }

  private:
    static int count(Display* display, XErrorEvent* event)
    {
        ++counted;
        return previous != nullptr ? previous(display, event) : 0;
    }

    static inline std::atomic<int> counted{0};
    static inline XErrorHandler previous = nullptr;
};

int soakSeconds()
{
    const char* text = std::getenv("VARNOK_SOAK_SECONDS");
    return text != nullptr ? std::atoi(text) : 0;
}
} // namespace

// The three editors stay open but for the one being closed and opened again,
// so the host's thread attaches a view while the message thread paints the
// others' and handles their windows' events. A step that does not return
// within a minute (a few hundred milliseconds each on a loaded machine) is a
// hang. An X error means a request about a window that was not there (one
// the message thread found half made, say): there must be none.
TEST(NoRunLoopEditorSoak, EditorsOpenAndCloseWithoutHanging)
{
    const int seconds = soakSeconds();
    if (seconds <= 0)
        GTEST_SKIP() << "a soak: set VARNOK_SOAK_SECONDS to run it";

    Display* probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    const XErrorCounter xErrors;

    std::array<std::unique_ptr<Slot>, 3> slots;
    for (int i = 0; i < int(slots.size()); ++i)
    {
        slots[size_t(i)] = std::make_unique<Slot>(i * 16);
        ASSERT_TRUE(slots[size_t(i)]->effect.isReady());
        ASSERT_TRUE(slots[size_t(i)]->effect.prepare());
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long steps = 0;
    for (; std::chrono::steady_clock::now() < end && !::testing::Test::HasFatalFailure(); ++steps)
    {
        auto& slot = *slots[size_t(steps % long(slots.size()))];
        const HangDetector detector("closing and opening editor " + std::to_string(steps % long(slots.size())) +
                                    " (step " + std::to_string(steps) + ") without a run loop");
        slot.close();
        slot.open(probe);
    }
    std::printf("%ld editor openings in %d s\n", steps, seconds);

    {
        const HangDetector detector("closing the editors and unloading the plug-in");
        for (auto& slot : slots)
            slot.reset();
    }
    XCloseDisplay(probe);
    EXPECT_EQ(xErrors.errors(), 0) << "X errors while the editors opened and closed";
}

#endif
