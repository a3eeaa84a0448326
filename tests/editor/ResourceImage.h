#pragma once

// An embedded picture decoded by the name of the file it was made from, so a
// test names the artwork it expects independently of the editor's tables.

#include "ResourceCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace editor_test
{
inline juce::Image resourceImage(const char* file)
{
    for (const auto& c : pngCatalogue())
        if (std::strcmp(c.ref.file, file) == 0)
            return juce::ImageFileFormat::loadFrom(c.ref.data, static_cast<size_t>(c.ref.size));
    ADD_FAILURE() << "no embedded picture made from " << file;
    return {};
}
} // namespace editor_test
