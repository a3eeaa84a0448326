#pragma once

// Internal to the FAST layer: the polar-conversion kernels, chosen once at
// run time for the CPU (portable scalar, SSE2 or AVX2 through SLEEF).

namespace FAST::detail
{

struct PolarKernels
{
    const char* name;
    void (*cartToPolar)(int n, const float* complexSrc, float* magnitude, float* phase);
    void (*polarToCart)(int n, const float* magnitude, const float* phase, float* complexDst);
};

// The kernels for this CPU (selected on first use, thread-safe).
const PolarKernels& polarKernels();

// The plain std::hypot / std::atan2 / std::cos / std::sin loops.
const PolarKernels& scalarPolarKernels();

} // namespace FAST::detail
