#include "EditorRandom.h"

#include "GlitchGlyphPool.h"
#include "SanityPhrases.h"

// The table and the pool are constant-initialised, so their sizes are known
// before these dynamic initialisers run, whatever the link order.
std::mt19937 editorRandomEngine{std::random_device{}()};

std::uniform_int_distribution<int> phraseIndexDistribution{0, static_cast<int>(kSanityPhrases.size()) - 1};

std::uniform_int_distribution<int> glyphWindowDistribution{0, static_cast<int>(kGlitchGlyphPool.size()) - 20};

std::uniform_real_distribution<double> unitRandomDistribution{0.0, 1.0};

std::uniform_int_distribution<int> sigilHoldDistribution{0, 32};
