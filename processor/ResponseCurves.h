#pragma once

#include "dsp/CurvePoint.h"

#include <vector>

// Constant tables, filled at library load and read-only afterwards, so every
// instance on every thread reads them without locking. Every curve ascends in
// frequency, as the FIR design requires.

// Band-split frequencies in Hz: three bands, so one more band buffer than entries.
extern const std::vector<float> kCrossoverFrequencies;

// Colour of the shared hiss and of each channel's modulation noise.
extern const std::vector<CurvePoint> kNoiseCurve;

// The two ends of the tape-response kernel table (Quality 0 and Quality 100).
extern const std::vector<CurvePoint> kTapeQualityLowCurve;
extern const std::vector<CurvePoint> kTapeQualityHighCurve;
