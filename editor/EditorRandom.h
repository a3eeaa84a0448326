#pragma once

#include <random>

// The one random engine of the editor's animated screens, module-wide: every
// phrase screen and sanity screen of every editor in the loaded module draws
// from it, so its sequence carries on across editors and plug-in instances.
// Message thread only; it takes no lock.
extern std::mt19937 editorRandomEngine;

// Row of the phrase table: [0, phrase count - 1].
extern std::uniform_int_distribution<int> phraseIndexDistribution;

// First glyph of a phrase screen's glyph window: [0, pool length - 20], so a
// window of up to 20 glyphs always lies inside the pool.
extern std::uniform_int_distribution<int> glyphWindowDistribution;

// [0, 1) in double precision: the inverse-phrase chance and the hold chance.
extern std::uniform_real_distribution<double> unitRandomDistribution;

// Ticks for which the sanity screen's wobble freezes: [0, 32].
extern std::uniform_int_distribution<int> sigilHoldDistribution;
