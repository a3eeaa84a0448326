#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An image button whose clickable area can be a rectangle of the layout (its
// hitbox, in the parent's coordinates) rather than its own rectangle; without
// a hitbox the whole rectangle takes clicks, transparent pixels included.
// Message thread only.
class QuillImageButton : public juce::ImageButton
{
  public:
    explicit QuillImageButton(const juce::String& name);
    ~QuillImageButton() override = default;

    // In the parent's coordinates; a width of 0 means no hitbox.
    void setHitbox(int x, int y, int width, int height);

    bool hitTest(int x, int y) override;

  private:
    juce::Rectangle<int> hitbox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuillImageButton)
};
