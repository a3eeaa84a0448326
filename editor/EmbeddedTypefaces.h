#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces of the two embedded fonts, made once per process and shared by
// every editor: on Windows each typeface made from font data adds a memory font
// to the system, which Wine never frees again.
namespace EmbeddedTypefaces
{
// "Print Char 21": the editor's main font, the sanity text's and the
// tooltips'. Message thread.
juce::Typeface::Ptr printChar21();
// "Hack": the help panel's font. Message thread.
juce::Typeface::Ptr hack();
} // namespace EmbeddedTypefaces
