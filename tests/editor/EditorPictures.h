#pragma once

// Pictures of painted components saved for a look by eye, into
// <build>/editor_pictures/ (the test runs from <build>/tests/editor/).

#include <juce_graphics/juce_graphics.h>

namespace editor_test
{
inline juce::File pictureDirectory()
{
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
        .getParentDirectory().getParentDirectory().getParentDirectory().getChildFile("editor_pictures");
}

// Saves `image` as <name>.png, enlarged `zoom` times with square pixels so
// that small components can be judged pixel by pixel. Returns false when the
// file could not be written.
inline bool savePicture(const juce::Image& image, const juce::String& name, int zoom = 1)
{
    const auto dir = pictureDirectory();
    if (!dir.createDirectory())
        return false;
    const auto picture = zoom > 1 ? image.rescaled(image.getWidth() * zoom, image.getHeight() * zoom,
                                                   juce::Graphics::lowResamplingQuality)
                                  : image;
    auto file = dir.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out);
}
} // namespace editor_test
