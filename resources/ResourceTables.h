#pragma once

// Tables of embedded resources that the editor picks by index.

#include <array>

// One embedded block: its bytes and their count. `data` refers to the
// binary-data pointer itself, so the tables are filled at compile time.
struct EmbeddedResource
{
    const char* const& data;
    int size;
};

// Signal-flow diagram of each help row 0..17, and index 18 for no control.
// Rows 0 and 1, 10 and 11, 13 and 14 share a diagram.
extern const std::array<EmbeddedResource, 19> kHelpDiagramSvgs;

// Digit strips of the four glitch readouts (length, probability, centre,
// width), four per readout from the rightmost character place to the leftmost.
extern const std::array<EmbeddedResource, 16> kGlitchDigitImages;
