/*
 * Element-wise float loops and memcpy/memmove wrappers. copy and move test n > 0 first, so a
 * negative count never reaches the size_t cast, where it would become a huge byte count.
 */
#include "dsp/FAST/VectorOps.h"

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

} // namespace FAST
