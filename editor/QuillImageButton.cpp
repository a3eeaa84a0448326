#include "editor/QuillImageButton.h"

QuillImageButton::QuillImageButton(const juce::String& name) : juce::ImageButton(name) {}

void QuillImageButton::setHitbox(int x, int y, int width, int height)
{
    hitbox = {x, y, width, height};
}

bool QuillImageButton::hitTest(int x, int y)
{
    if (hitbox.getWidth() > 0)
    {
        // The framework asks only about points inside the button, so the
        // clickable area is where the button and its hitbox overlap.
        const int px = x + getX();
        const int py = y + getY();
        return hitbox.getX() <= px && px < hitbox.getRight() && hitbox.getY() <= py && py < hitbox.getBottom();
    }
    return 0 <= x && x < getWidth() && 0 <= y && y < getHeight();
}
