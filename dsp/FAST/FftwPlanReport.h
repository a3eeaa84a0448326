#pragma once

// Internal to the FAST layer: which codelets FFTW chose, for the tests (no
// FFTW header needed to ask).

#include <string>

namespace FAST::detail
{

// The shared plans of a length (sharedFftPlans) as FFTW prints them, codelet
// names included, so a test can see whether FFTW took SIMD codelets. Plans on
// first use. Not for the audio thread.
std::string describeSharedFftPlans(int size);

} // namespace FAST::detail
