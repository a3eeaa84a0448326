#pragma once

// Second-order all-pass section (c - z^-2) / (1 - c z^-2), single precision.
// Plain value type; no allocation; one thread at a time.
struct AllpassSection
{
    float coefficient; // c = a * a
    float y1 = 0.0f;
    float y2 = 0.0f;
    float x1 = 0.0f;
    float x2 = 0.0f;

    // a is the pole radius of the prototype; the stored coefficient is a * a,
    // formed in double and rounded to float.
    explicit AllpassSection(double a);

    // One sample. Audio thread; two multiplies.
    float process(float v)
    {
        const float y = coefficient * (v + y2) - x2;
        y2 = y1;
        y1 = y;
        x2 = x1;
        x1 = v;
        return y;
    }
};
