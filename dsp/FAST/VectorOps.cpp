#include "dsp/FAST/VectorOps.h"

#include "dsp/FAST/PolarKernels.h"

#include <cstring>

namespace FAST
{

void add(int n, const float* src, float* srcDst)
{
    for (int i = 0; i < n; ++i)
        srcDst[i] += src[i];
}

void copy(int n, const float* src, float* dst)
{
    if (n > 0)
        std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(float));
}

void move(int n, const float* src, float* dst)
{
    if (n > 0)
        std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(float));
}

void multiply(int n, const float* src, float* srcDst)
{
    for (int i = 0; i < n; ++i)
        srcDst[i] *= src[i];
}

void zero(int n, float* dst)
{
    for (int i = 0; i < n; ++i)
        dst[i] = 0.0f;
}

void cartToPolar(int n, const float* complexSrc, float* magnitude, float* phase)
{
    if (n > 0)
        detail::polarKernels().cartToPolar(n, complexSrc, magnitude, phase);
}

void polarToCart(int n, const float* magnitude, const float* phase, float* complexDst)
{
    if (n > 0)
        detail::polarKernels().polarToCart(n, magnitude, phase, complexDst);
}

} // namespace FAST
