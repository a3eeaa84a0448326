// JUCE opens libX11 itself at run time: the query goes through its symbol
// table and its display connection, so the plug-in links no X library.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/WindowViewability.h"

#if JUCE_WINDOWS
#include "editor/PlainWindowsHeader.h"
#endif

bool isWindowViewable(const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return true;

#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return true;
    const auto window = reinterpret_cast<::Window>(peer->getNativeHandle());
    XWindowAttributes attributes{};
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes(windowSystem->getDisplay(), window, &attributes) == 0)
        return true;
    return attributes.map_state == IsViewable;
#elif JUCE_WINDOWS
    const auto window = static_cast<HWND>(peer->getNativeHandle());
    if (window == nullptr)
        return true;
    const auto root = GetAncestor(window, GA_ROOT);
    return IsWindowVisible(window) != FALSE && IsIconic(root != nullptr ? root : window) == FALSE;
#else
    return true;
#endif
}
