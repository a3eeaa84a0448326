#pragma once

#include "dsp/SmoothFloat.h"

// The decode degradation: drive, quantise toward zero onto a grid of
// 1 / levels, bend through a rational soft clipper (near identity below
// about 0.8, levelling off near 1.048), then a fractional sample-and-hold.
// No allocation; audio-thread safe after construction.
struct BitSmoosh
{
    SmoothFloat levels;     // quantiser steps per unit of signal, 1.5 ms glide
    SmoothFloat drive;      // gain before quantising, 25 ms glide
    SmoothFloat holdPeriod; // samples between refreshes of the held value, 55.5 ms glide
    float counter = 0.0f;   // samples since the last refresh, with its fractional remainder
    float held = 0.0f;      // value being held
    unsigned sampleRate;    // Hz; the owner reads it to compute the hold period

    // sampleRate in Hz. The owner sets the three targets before each block
    // (the first block's are taken at once); levels must be above 0.
    explicit BitSmoosh(unsigned sampleRate);

    // n samples in place. Audio thread; O(n): three smoother steps, a floor
    // and a rational function in double per sample.
    void process(float* x, unsigned n);

    // The state process(x, n) would leave (smoothers, counter, held value),
    // without writing the output: for an owner that multiplies it by 0 for
    // a while. Audio thread; O(n), but a single shaped value per call.
    void advance(const float* x, unsigned n);

    // The soft clipper alone, for a quantised value q. O(1).
    static float shape(float q);
};
