#pragma once

// Internal to the FAST layer: FFTW planning.
//
// FFTW's planner (plan creation and destruction) is not thread-safe, and
// several plug-in instances may prepare on different threads at once. Every
// fftwf_plan_* and fftwf_destroy_plan call in this program runs while holding
// this process-wide mutex. On first use we also ask FFTW to serialise its own
// planner (fftwf_make_planner_thread_safe), which covers any other code in the
// process that plans through the same FFTW library. Executing plans needs no
// lock and happens only outside it.

#include <fftw3.h>

#include <mutex>

namespace FAST::detail
{

std::unique_lock<std::mutex> lockFftwPlanner();

// FFTW_ESTIMATE (planning is cheap and never touches the arrays), and no SIMD
// codelets when the baseline paths are forced (FFTW picks its own otherwise).
unsigned fftwPlanFlags();

// Out-of-place real transforms of one length, planned once per process and
// shared by every object that needs that length: run them with the new-array
// functions (fftwf_execute_dft_r2c / _c2r) on cache-line aligned arrays. The
// inverse destroys its input.
struct FftPlanPair
{
    int size;
    fftwf_plan forward; // size reals to size / 2 + 1 complex
    fftwf_plan inverse; // size / 2 + 1 complex to size reals
};

// Plans on first use (takes the planner lock, allocates); the pair lives as
// long as the process. Not for the audio thread.
const FftPlanPair& sharedFftPlans(int size);

} // namespace FAST::detail
