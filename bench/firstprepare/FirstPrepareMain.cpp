// One processor built and prepared once in this process, which the processor
// bench starts afresh for each measurement: the first preparation pays for
// every page, plan and table that later ones find ready. Prints the seconds
// prepareToPlay took, elapsed and on this thread's CPU (page faults
// included; a busy machine inflates only the first).
//   varnok_first_prepare <sample rate> <block size>
#include "processor/SpoolieAudioProcessor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <sample rate> <block size>\n", argv[0]);
        return 2;
    }
    const double rate = std::atof(argv[1]);
    const int block = std::atoi(argv[2]);
    SpoolieAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(rate, block);
    const double cpuStart = threadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    processor.prepareToPlay(rate, block);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.9f %.9f\n", took.count(), threadCpuSeconds() - cpuStart);
    return 0;
}
