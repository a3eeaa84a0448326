#pragma once

// Internal to the FAST layer: the one lock around FFTW's planner.
//
// FFTW's planner (plan creation and destruction) is not thread-safe, and
// several plug-in instances may prepare on different threads at once. Every
// fftwf_plan_* and fftwf_destroy_plan call in this program runs while holding
// this process-wide mutex. On first use we also ask FFTW to serialise its own
// planner (fftwf_make_planner_thread_safe), which covers any other code in the
// process that plans through the same FFTW library. Executing plans needs no
// lock and happens only outside it.

#include <mutex>

namespace FAST::detail
{

std::unique_lock<std::mutex> lockFftwPlanner();

} // namespace FAST::detail
