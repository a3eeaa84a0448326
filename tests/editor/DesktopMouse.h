#pragma once

// Puts a component into a window of its own (on the test's X display, inside
// `parent` when one is given, as a host's window holds a plug-in's) and
// drives it through its peer, the way the windowing system's events arrive.
// Unlike calling a component's mouse handlers directly, this goes through the
// framework's mouse source: hit tests pick the target, the button state is
// tracked (Component::isMouseButtonDown), double-clicks are counted and the
// wheel is routed. Needs a display (the tests run under xvfb-run).

#include <juce_gui_basics/juce_gui_basics.h>

namespace editor_test
{
class DesktopMouse
{
  public:
    explicit DesktopMouse(juce::Component& window, void* parent = nullptr) : component(window)
    {
        component.setVisible(true);
        component.addToDesktop(0, parent);
        peer = component.getPeer();
        // A fresh press in a later test must never count as a second click.
        advance(5000);
    }

    ~DesktopMouse()
    {
        if (held)
            release(lastPosition);
        component.removeFromDesktop();
    }

    bool hasWindow() const { return peer != nullptr; }

    void move(juce::Point<float> p) { send(p, juce::ModifierKeys()); }

    // Keyboard modifiers (alt for an alt-click) held during the press only.
    void press(juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        const auto saved = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = keys;
        send(p, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        juce::ModifierKeys::currentModifiers = saved;
        held = true;
    }

    void drag(juce::Point<float> p) { send(p, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier)); }

    void release(juce::Point<float> p)
    {
        send(p, juce::ModifierKeys());
        held = false;
        advance(1000); // the next press starts a new click
    }

    void click(juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        press(p, keys);
        release(p);
    }

    void doubleClick(juce::Point<float> p)
    {
        press(p);
        send(p, juce::ModifierKeys());
        held = false;
        press(p);
        release(p);
    }

    void wheel(juce::Point<float> p, float deltaY)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        advance(10);
        if (peer != nullptr)
            peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, p, clock(), details);
    }

  private:
    void send(juce::Point<float> p, juce::ModifierKeys buttons)
    {
        advance(10);
        lastPosition = p;
        if (peer != nullptr)
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, p, buttons,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   clock());
    }

    // Event times run on a clock of their own, shared by every instance (the
    // desktop's mouse source remembers past presses across tests).
    static juce::int64& now()
    {
        static juce::int64 t = juce::Time::currentTimeMillis();
        return t;
    }
    static juce::int64 clock() { return now(); }
    static void advance(juce::int64 ms) { now() += ms; }

    juce::Component& component;
    juce::ComponentPeer* peer = nullptr;
    juce::Point<float> lastPosition;
    bool held = false;
};
} // namespace editor_test
