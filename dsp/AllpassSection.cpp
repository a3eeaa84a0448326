/*
 * Constructs an all-pass section, deriving its stored coefficient from the prototype pole radius.
 */
#include "dsp/AllpassSection.h"

// The square is rounded to float only once, so a = 0.5 stores exactly 0.25.
AllpassSection::AllpassSection(double a) : coefficient(static_cast<float>(a * a)) {}
