#include "dsp/FAST/PolarKernels.h"

#include <cmath>

namespace FAST::detail
{
namespace
{

void cartToPolarScalar(int n, const float* c, float* mag, float* ph)
{
    for (int i = 0; i < n; ++i)
    {
        const float re = c[2 * i];
        const float im = c[2 * i + 1];
        mag[i] = std::hypot(re, im);
        ph[i] = std::atan2(im, re);
    }
}

void polarToCartScalar(int n, const float* mag, const float* ph, float* c)
{
    for (int i = 0; i < n; ++i)
    {
        c[2 * i] = mag[i] * std::cos(ph[i]);
        c[2 * i + 1] = mag[i] * std::sin(ph[i]);
    }
}

const PolarKernels kScalar{"scalar", cartToPolarScalar, polarToCartScalar};

} // namespace

const PolarKernels& scalarPolarKernels()
{
    return kScalar;
}

const PolarKernels& polarKernels()
{
    return kScalar;
}

} // namespace FAST::detail
