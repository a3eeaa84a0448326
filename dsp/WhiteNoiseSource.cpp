#include "dsp/WhiteNoiseSource.h"

#include "dsp/RandomSeed.h"

WhiteNoiseSource::WhiteNoiseSource()
{
    engine.seed(randomSeed());
}

void WhiteNoiseSource::fill(unsigned n, float* out)
{
    // (float) x can round up to 2^32, so u may be exactly 1.
    engine.fillUniform(n, out, lower, upper);
}
