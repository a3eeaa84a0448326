// The watch's own X connection, when the host destroys the window it watches
// (as a host may on closing a plug-in window): Xlib gives every connection's
// errors to one handler for the whole process, the host toolkit's, and a
// toolkit like GTK's ends the process on an error it did not expect. The
// watch's requests about windows that are gone must raise none there.

// Before X's headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ParentXWindow.h"

#include "editor/WindowMapWatch.h"

#include <functional>
#include <memory>

#if JUCE_LINUX

namespace
{
bool pumpUntil(const std::function<bool()>& done)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 20000u;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

// The host toolkit's handler: counts the errors of every connection but the
// framework's own (its windows go with the host's, and are not the watch's).
int foreignErrors = 0;
::Display* frameworkDisplay = nullptr;
int countError(::Display* display, XErrorEvent*)
{
    if (display != frameworkDisplay)
        ++foreignErrors;
    return 0;
}
} // namespace

TEST(WindowMapWatch, AHostDestroyingTheWatchedWindowRaisesNoErrorInItsHandler)
{
    auto host = std::make_unique<ParentXWindow>(200, 100);
    if (host->id() == 0)
        GTEST_SKIP() << "no X display";
    juce::Component component;
    component.setSize(200, 100);
    component.addToDesktop(0, host->nativeHandle());
    component.setVisible(true);
    WindowMapWatch watch(component, [] {});
    ASSERT_TRUE(watch.isWatching());
    ASSERT_TRUE(pumpUntil([&] { return watch.isMapped(); }));

    auto& x = *juce::X11Symbols::getInstance();
    frameworkDisplay = juce::XWindowSystem::getInstance()->getDisplay();
    foreignErrors = 0;
    const auto previous = x.xSetErrorHandler(countError);

    host->setMapped(false);
    EXPECT_TRUE(pumpUntil([&] { return !watch.isMapped(); }));
    // Gone with its parent: the watch follows a chain that no longer exists,
    // and nothing hides the window from anyone any more.
    host.reset();
    EXPECT_TRUE(pumpUntil([&] { return watch.isMapped(); }));
    EXPECT_EQ(foreignErrors, 0);

    x.xSetErrorHandler(previous);
    component.removeFromDesktop();
}

#endif
