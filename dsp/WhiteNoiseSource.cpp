#include "dsp/WhiteNoiseSource.h"

WhiteNoiseSource::WhiteNoiseSource()
{
    std::random_device device;
    engine.seed(device());
}

void WhiteNoiseSource::fill(unsigned n, float* out)
{
    // (float) x can round up to 2^32, so u may be exactly 1.
    constexpr float scale = 1.0f / 4294967296.0f;
    for (unsigned i = 0; i < n; ++i)
    {
        const float u = static_cast<float>(engine()) * scale;
        out[i] = lower + (upper - lower) * u;
    }
}
