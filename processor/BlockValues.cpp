/*
 * Pure conversions from parameter values and host data to the quantities one processing pass
 * needs. Each function only computes from its arguments, except uniformFromTwoDraws, which
 * advances the given engine by two draws.
 */
#include "processor/BlockValues.h"

#include "dsp/SmoothFloat.h"

#include <cmath>

namespace BlockRules
{
float decibelsToGain(float decibels)
{
    // 0.05 is 1/20, so -6 dB gives 10^-0.3, about 0.501.
    return static_cast<float>(std::pow(10.0, static_cast<double>(decibels) * 0.05));
}

float outputGain()
{
    return static_cast<float>(std::pow(10.0, -0.25));
}

int tapeKernelIndex(int numKernels, float tapeQuality)
{
    // With 64 kernels and Quality 75, 63 * 0.75 = 47.25 truncates to 47, and Quality 100 reaches
    // the last index, 63.
    return static_cast<int>(static_cast<float>(numKernels - 1) * (tapeQuality / 100.0f));
}

float decodeMixTarget(float decodeFraction)
{
    return decodeFraction < 0.0025f ? 0.0f : 1.0f;
}

float decodeAmount(float decodeFraction)
{
    // The constant is ln 2, so this is 2^d - 1; d = 0.5 gives about 0.414.
    return static_cast<float>(std::exp(static_cast<double>(decodeFraction) * 0.69314718055995) - 1.0);
}

float holdPeriodTarget(float s, float amount)
{
    // Left to right in float: (64 - s/12000) * amount * s / 48000 + s/12000.
    return (64.0f - s / 12000.0f) * amount * s / 48000.0f + s / 12000.0f;
}

float decodeLevelsTarget(float decodeValue)
{
    // Decode 85 gives 12 - 0.5 * 6 = 9 bits, so 256 levels.
    const float bits = decodeValue >= 70.0f ? 12.0f - (decodeValue - 70.0f) / 30.0f * 6.0f : 32.0f;
    return 0.5f * std::pow(2.0f, bits);
}

float shiftGlideCoefficient(double sampleRate, double tempoBpm)
{
    auto f = static_cast<float>(tempoBpm * 60.0);
    // A tempo of 0 would divide by zero below, so 2 stands in for it.
    if (f == 0.0f)
        f = 2.0f;
    // At 48 kHz and 120 BPM, f is 7200 and 6.67 truncates to 6.
    return smoothingCoefficient(static_cast<int>(sampleRate / static_cast<double>(f)));
}

double uniformFromTwoDraws(std::mt19937& engine)
{
    const auto a = static_cast<double>(engine());
    const auto b = static_cast<double>(engine());
    // The first draw is the low 32 bits and the second the high 32, and the 64-bit total is scaled
    // by 2^64.
    return (a + b * 4294967296.0) / 18446744073709551616.0;
}

float randomValueInRange(float start, float end, double u)
{
    const auto s = static_cast<double>(start);
    return static_cast<float>((static_cast<double>(end) - s) * u + s);
}

const float* selfCareShiftTargets(int styleIndex)
{
    // clang-format off
    static constexpr float kTargets[2][3] = {
        //  low      mid      high
        {   90.0f, -300.0f, -1500.0f }, // "Nap"
        { -190.0f,  900.0f,  2500.0f }, // "Die"
    };
    // clang-format on
    return (styleIndex == 0 || styleIndex == 1) ? kTargets[styleIndex] : nullptr;
}
} // namespace BlockRules
