#pragma once

// One point of a magnitude-response curve (Part 1.103): a frequency in Hz and
// a level in dB. A curve is a vector of these in ascending frequency order;
// consecutive points are joined by straight lines in (ln frequency, linear gain).
struct CurvePoint
{
    float hz;
    float db;
};
