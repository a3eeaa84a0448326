#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Follows whether the native window that shows a component is mapped all the
// way up: on X11, that window and every ancestor below the root. A host that
// hides a plug-in's window by unmapping its own top-level window tells the
// framework nothing (the plug-in's window stays mapped, inside an unmapped
// parent), so the watch takes the server's own map and unmap events for
// every window of the chain, on a display connection of its own, whose file
// descriptor wakes the message thread only when the server has something to
// say. Attaching costs one walk up the chain (a few round trips, again when
// a window of the chain is reparented); knowing costs no request at all.
//
// Elsewhere, and while the component has no window, it reports mapped.
// Message thread only.
class WindowMapWatch : private juce::ComponentMovementWatcher
{
  public:
    // `onChange` runs on the message thread, after the state changed.
    WindowMapWatch(juce::Component& component, std::function<void()> onChange);
    ~WindowMapWatch() override;

    bool isMapped() const noexcept { return mapped; }

    // Whether the watch learns the state from the window system (X11 with a
    // display); otherwise isMapped is always true.
    bool isWatching() const noexcept;

  private:
    void componentMovedOrResized(bool, bool) override {}
    void componentVisibilityChanged() override {}
    void componentPeerChanged() override;

    void update(bool nowMapped);

    struct Connection;
    juce::Component& component;
    std::function<void()> onChange;
    std::unique_ptr<Connection> connection;
    bool mapped = true;

    JUCE_DECLARE_NON_COPYABLE(WindowMapWatch)
};
