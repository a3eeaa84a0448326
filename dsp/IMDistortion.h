#pragma once

#include "dsp/HilbertAllpassPair.h"
#include "dsp/SmoothFloat.h"

// Envelope-ratio distortion: outputs the envelope (from the Hilbert pair and
// the input) times a 5 ms smoothed ratio of input to envelope. The smoother's
// lag treats positive and negative half-waves differently.
// Allocates only in the constructor.
struct IMDistortion
{
    HilbertAllpassPair pair;
    SmoothFloat gain; // input-to-envelope ratio, smoothed over 5 ms

    // sampleRate in Hz. Allocates.
    explicit IMDistortion(double sampleRate);

    // One sample. Audio thread; O(1), two square roots.
    float process(float x);

    // n samples in place; the same results as n calls of process.
    // Audio thread; O(n).
    void process(int n, float* inout);

  private:
    float shape(float x, float a, float b);
};
