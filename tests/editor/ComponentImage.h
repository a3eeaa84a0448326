#pragma once

// Helpers for testing editor components headless: paint a component into an
// image, cut a frame out of a film strip, compare pixels, and synthesise the
// mouse events a user's hand would send.

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>

namespace editor_test
{
// The component painted (with its children) into an ARGB image of its own size.
inline juce::Image paintComponent(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, false);
    return image;
}

// Frame k of a vertical film strip whose frames are frameHeight pixels tall.
inline juce::Image stripFrame(const juce::Image& strip, int k, int frameHeight)
{
    return strip.getClippedImage({0, k * frameHeight, strip.getWidth(), frameHeight}).createCopy();
}

// The largest difference of any channel of any pixel inside `area` of `a`
// and the same-sized area at `bOrigin` of `b`; 255 when an area falls outside.
inline int maxPixelDifference(const juce::Image& a, juce::Rectangle<int> area, const juce::Image& b,
                              juce::Point<int> bOrigin = {})
{
    if (!a.getBounds().contains(area) || !b.getBounds().contains(area.withPosition(bOrigin)))
        return 255;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    int worst = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour(area.getX() + x, area.getY() + y);
            const auto pb = db.getPixelColour(bOrigin.x + x, bOrigin.y + y);
            worst = std::max({worst, std::abs(int(pa.getAlpha()) - int(pb.getAlpha())),
                              std::abs(int(pa.getRed()) - int(pb.getRed())),
                              std::abs(int(pa.getGreen()) - int(pb.getGreen())),
                              std::abs(int(pa.getBlue()) - int(pb.getBlue()))});
        }
    return worst;
}

inline bool isFullyTransparent(const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData d(image, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (d.getPixelColour(x, y).getAlpha() != 0)
                return false;
    return true;
}

// Writes `image` as <name>.png into the build tree's picture folder, for
// looking at by eye; `scale` enlarges it pixel for pixel.
inline bool savePicture(const juce::Image& image, const juce::String& name, int scale = 1)
{
    const auto dir = juce::File(VARNOK_PICTURE_DIR);
    dir.createDirectory();
    auto picture = scale == 1 ? image
                              : image.rescaled(image.getWidth() * scale, image.getHeight() * scale,
                                               juce::Graphics::lowResamplingQuality);
    const auto file = dir.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out);
}

// A mouse event at `position` (component coordinates) on `component`, as the
// desktop's main mouse source would deliver it.
inline juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                                   juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                   int clicks = 1, juce::Point<float> downPosition = {-1.0f, -1.0f},
                                   bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    if (downPosition.x < 0.0f)
        downPosition = position;
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
                            clicks, dragged);
}

// A press, drags through `path` and a release, delivered straight to the
// component's handlers (no window needed). The framework's mouse source never
// sees them, so Component::isMouseButtonDown stays false and no hit test picks
// the target: for those, drive a window through DesktopMouse.h.
inline void pressDragRelease(juce::Component& component, juce::Point<float> down,
                             std::initializer_list<juce::Point<float>> path,
                             juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
{
    component.mouseDown(mouseEvent(component, down, mods, 1, down));
    auto last = down;
    for (auto p : path)
    {
        component.mouseDrag(mouseEvent(component, p, mods, 1, down, true));
        last = p;
    }
    component.mouseUp(mouseEvent(component, last, juce::ModifierKeys(), 1, down, path.size() != 0));
}
} // namespace editor_test
