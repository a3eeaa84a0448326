#include "dsp/WhiteNoiseSource.h"

#include <random>

WhiteNoiseSource::WhiteNoiseSource()
{
    std::random_device device;
    engine.seed(device());
}

void WhiteNoiseSource::fill(unsigned n, float* out)
{
    // (float) x can round up to 2^32, so u may be exactly 1.
    engine.fillUniform(n, out, lower, upper);
}
