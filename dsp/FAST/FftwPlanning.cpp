#include "dsp/FAST/FftwPlanning.h"

#include <fftw3.h>

namespace FAST::detail
{

std::unique_lock<std::mutex> lockFftwPlanner()
{
    static std::mutex plannerMutex;
    static std::once_flag threadSafeOnce;
    std::unique_lock<std::mutex> lock(plannerMutex);
    std::call_once(threadSafeOnce, [] { fftwf_make_planner_thread_safe(); });
    return lock;
}

} // namespace FAST::detail
