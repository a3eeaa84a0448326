#pragma once

#include <cstdint>
#include <cstring>

// What a channel's samples may be once they enter the chain: a sample that is
// not finite becomes 0, and a finite one is held within +-kInputCeiling
// (+60 dBFS), a level at which no stage's state can overflow. Anything a host
// sends within that ceiling passes bit for bit.
namespace InputGuard
{
inline constexpr float kInputCeiling = 1000.0f;

// In place over n samples; one branch-free pass the compiler vectorises.
// Audio thread; O(n).
inline void sanitise(unsigned n, float* x)
{
    for (unsigned i = 0; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &x[i], sizeof bits);
        const bool finite = (bits & 0x7f800000u) != 0x7f800000u;
        float v = finite ? x[i] : 0.0f;
        v = v < -kInputCeiling ? -kInputCeiling : v;
        v = v > kInputCeiling ? kInputCeiling : v;
        x[i] = v;
    }
}
} // namespace InputGuard
