#pragma once

#include "editor/ClockedTimer.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A slider bound to one float parameter and drawn from a film strip by
// LookAndFeel_Quillon. It writes the parameter only while the user holds the
// mouse on it (inside a host gesture) or double-clicks it; otherwise it follows
// the parameter by polling, so host automation, state restore and the
// processor's own requests show up within one tick.
//
// Three shapes: vertical faders (a one-frame thumb picture that slides),
// knobs (one frame per value) and horizontal glitch sliders (one whole picture
// per value, with an invisible thumb for the mouse). The linear shapes take the
// mouse only on their thumb and drag it absolutely from the grab point; knobs
// keep the base slider's mouse handling.
//
// Message thread only.
class TextureSlider : public juce::Slider, public ClockedTimer
{
  public:
    // The parameter is owned by the processor and outlives every editor; it must
    // not be null. The slider snaps to `interval`, not to the parameter's step.
    TextureSlider(juce::AudioParameterFloat* parameter, float doubleClickValue, float interval,
                  juce::Slider::SliderStyle style);
    ~TextureSlider() override;

    // Frames of `image` are stacked vertically, frame 0 at the top; frameCount
    // is at least 1. Resets thumbWidth to the strip's width, so a caller that
    // wants another thumb width sets it afterwards.
    void setFilmstrip(const juce::Image& image, int frameCount);

    // Installs the change callback (ignored when empty) and runs it once at once,
    // so whatever follows the slider starts in step with it.
    void setOnValueChange(std::function<void()> callback);

    // Positions derived from the value through the slider's own (skewed) range.
    // Frame of the strip to show, 0 at the minimum and numFrames - 1 at the maximum.
    int getFrameIndex();
    // Thumb's top edge from the component's top: at the bottom at the minimum.
    int getVerticalThumbOffset();
    // Thumb's left edge from the component's left: at the left at the minimum.
    int getHorizontalThumbOffset();

    const juce::Image& getFilmstrip() const noexcept { return filmstrip; }
    int getNumFrames() const noexcept { return numFrames; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    // Follows the parameter every 62 ms; public so that the editor can call it
    // once right after setting the slider up.
    void timerCallback() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest(int x, int y) override;
    void resized() override;

    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    // A slider that is hidden, disabled or taken out of its window while held
    // may never see its mouse-up, so its gesture closes there and then. A host
    // that unmaps its own window tells the framework nothing: the editor, which
    // watches the window's mapping, calls windowHidden; where it cannot watch,
    // the poll closes the gesture once the window cannot be seen.
    void visibilityChanged() override;
    // The host hid the window (the editor learns it; the slider cannot): a
    // held slider's release will go to another window.
    void windowHidden();
    void enablementChanged() override;
    void parentHierarchyChanged() override;

    // Width of the thumb for hit test and drag (the glitch sliders' thumb is
    // narrower than their frames).
    int thumbWidth = 0;
    // Where a knob's frame sits inside a component grown to its hit area.
    juce::Point<int> imageOffset;

  private:
    bool isLinearStyle() const noexcept;
    // Closes the open host gesture, if any: every begin gets exactly one end.
    void endGesture();
    // Closes it, and ends the drag, when the slider can no longer be held.
    void endGestureIfMouseLost();

    juce::Image filmstrip;
    int numFrames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int thumbHeight = 0;
    int trackStart = 0;
    int trackLength = 0;
    int grabOffset = 0; // mouse position along the axis minus the thumb offset, at the last press
    juce::AudioParameterFloat* parameter;
    // True from the begin of a host gesture to its end. The base slider's own
    // drag record outlives this class's part of the object (its last
    // stoppedDragging, on destruction, no longer reaches this class), so the
    // pairing is kept here.
    bool gestureOpen = false;
    // True from a gesture closed under the user's hand to the next press:
    // whatever the framework still delivers of the old press's drag moves
    // nothing, and the slider follows the parameter again.
    bool dragCutShort = false;
    // Hides the base slider's public member of the same name (which nothing
    // sets), so outside code can only install a callback through
    // setOnValueChange. Runs synchronously after every change of the value,
    // whatever its cause; never empty.
    std::function<void()> onValueChange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextureSlider)
};
