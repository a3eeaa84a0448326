/*
 * Serialises FFTW planning behind one process-wide mutex and caches one shared pair of real
 * transforms per length. sharedFftPlans and describeSharedFftPlans both go through
 * lockFftwPlanner, and every plan is made with fftwPlanFlags, so forcing the baseline also removes
 * FFTW's SIMD codelets.
 */
#include "dsp/FAST/FftwPlanning.h"

#include "dsp/FAST/CpuDispatch.h"
#include "dsp/FAST/FftwPlanReport.h"

#include <cstdlib>
#include <map>

namespace FAST::detail
{

std::unique_lock<std::mutex> lockFftwPlanner()
{
    static std::mutex plannerMutex;
    static std::once_flag threadSafeOnce;
    // The mutex is taken before call_once, so the first caller turns on FFTW's own planner
    // serialisation while holding it; the held lock is then moved out to the caller.
    std::unique_lock<std::mutex> lock(plannerMutex);
    std::call_once(threadSafeOnce, [] { fftwf_make_planner_thread_safe(); });
    return lock;
}

unsigned fftwPlanFlags()
{
    return FFTW_ESTIMATE | (baselineForced() ? FFTW_NO_SIMD : 0u);
}

const FftPlanPair& sharedFftPlans(int size)
{
    // Never destroyed: objects may still run them while statics are torn down.
    static auto* plans = new std::map<int, FftPlanPair>();
    const auto lock = lockFftwPlanner();
    // A std::map entry keeps its address across later inserts, so the returned reference stays
    // valid.
    const auto found = plans->find(size);
    if (found != plans->end())
        return found->second;

    // Planned on scratch arrays of the same alignment as every caller's.
    float* real = fftwf_alloc_real(static_cast<size_t>(size));
    fftwf_complex* complex = fftwf_alloc_complex(static_cast<size_t>(size / 2 + 1));
    const FftPlanPair pair{size, fftwf_plan_dft_r2c_1d(size, real, complex, fftwPlanFlags()),
                           fftwf_plan_dft_c2r_1d(size, complex, real, fftwPlanFlags())};
    // The scratch arrays are freed at once because the plans are only run through the new-array
    // functions, on the callers' buffers.
    fftwf_free(real);
    fftwf_free(complex);
    return plans->emplace(size, pair).first->second;
}

std::string describeSharedFftPlans(int size)
{
    const FftPlanPair& pair = sharedFftPlans(size);
    std::string text;
    for (const fftwf_plan plan : {pair.forward, pair.inverse})
    {
        char* printed = fftwf_sprint_plan(plan);
        text += printed != nullptr ? printed : "(no plan)";
        text += '\n';
        std::free(printed);
    }
    return text;
}

} // namespace FAST::detail
