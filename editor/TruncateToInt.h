#pragma once

// Float to int toward zero for picture positions and frame numbers, defined
// for every input: NaN gives 0 and magnitudes beyond any picture saturate,
// where a plain conversion would be undefined.

#include <cmath>

inline int truncateToInt(float v) noexcept
{
    constexpr float limit = 1.0e8f;
    if (std::isnan(v))
        return 0;
    if (v >= limit)
        return static_cast<int>(limit);
    if (v <= -limit)
        return -static_cast<int>(limit);
    return static_cast<int>(v);
}
