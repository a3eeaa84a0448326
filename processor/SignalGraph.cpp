// Building the signal graph for one sample rate and maximum block size. Every
// buffer and object the audio path touches is allocated here, so processing
// never allocates. Runs wherever the wrapper calls it, never during a block.
#include "dsp/FirDesign.h"
#include "processor/ResponseCurves.h"
#include "processor/SpoolieAudioProcessor.h"

#include <algorithm>

namespace
{
// Smoothing times are float constants widened to double: 0.01 s is 479
// samples at 48 kHz, 0.12 s is 5759.
constexpr float kGlitchMixSeconds = 0.01f;
constexpr float kShortMixSeconds = 0.1f;
constexpr float kDecodeMixSeconds = 0.3f;
constexpr float kQualityEnableSeconds = 0.33f;
constexpr float kDesyncSeconds = 0.12f;
constexpr float kPhaseSeconds = 0.01f;
constexpr float kBypassSeconds = 0.01f;
constexpr float kOneShotFadeSeconds = 0.003f;

constexpr int kFirLength = 1024;
constexpr float kKaiserBeta = 10.0f;
constexpr float kCrossoverTransition = 0.1f;
constexpr int kNumTapeKernels = 500;
constexpr unsigned kGlitchFftSize = 2048;
constexpr double kWowMaxDelaySeconds = 10.0;
// "DLTA" is in milliseconds; the chain divides by this to get seconds.
constexpr float kDeltaPerSecond = 1000.0f;

// Attack and release rates of each band's shift follower (time constant 0.5 / rate s).
constexpr float kShiftFollowerRates[3][2] = {
    // attack      release
    {3.0000029f, 1.8541038f}, // low
    {1.8541038f, 0.9270519f}, // mid
    {3.0000029f, 1.8541038f}, // high
};

// The glitch stage needs passes shorter than its frame to keep its delay.
constexpr int kLongestPass = static_cast<int>(kGlitchFftSize) - 1;

// The rates the chain is built for, 8 kHz to 768 kHz. Far below, its bands
// and its looper collapse (NaN output; a division by zero under 3 Hz); far
// above, the wow's read positions (floats over a ring of 20 s of samples)
// pass 2^24 and lose whole samples.
constexpr double kLowestSampleRate = 8000.0;
constexpr double kHighestSampleRate = 768000.0;

bool isSupportedSampleRate(double sampleRate)
{
    return sampleRate >= kLowestSampleRate && sampleRate <= kHighestSampleRate; // false for NaN
}

// What the graph reports at every rate: two glitch frames, then the linear-phase
// delay of the crossover's and the tape filter's 1024 taps.
constexpr int kChainLatency = 2 * static_cast<int>(kGlitchFftSize) + 2 * ((kFirLength - 1) >> 1);

void resetSmoother(SmoothFloat& smoother, double sampleRate, float seconds)
{
    smoother.reset(sampleRate, static_cast<double>(seconds));
}

// An alignment delay that switches to its delay at once.
std::shared_ptr<BasicDelay> makeAlignmentDelay(int size, int delaySamples)
{
    auto delay = std::make_shared<BasicDelay>(size);
    delay->delay.coeff = smoothingCoefficient(1);
    delay->setDelay(delaySamples);
    return delay;
}
} // namespace

void SpoolieAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    // A rate no sane host sends (a host fault or a damaged setting) builds
    // nothing: the chain is silent until a preparation at a rate it runs at.
    // The latency the host knows stays as it is at every rate.
    silentRate = !isSupportedSampleRate(sampleRate);
    if (silentRate)
    {
        setLatencySamples(kChainLatency);
        return;
    }

    const double sr = sampleRate;
    const int N = passLength(sr, samplesPerBlock);

    // In the chain's order; each stage builds its objects and buffers afresh.
    prepareWowDelays(sr);
    prepareNoiseBuffers(N);
    prepareCrossfadeSmoothers(sr);
    prepareCrossovers(sr, N);
    prepareDecode(sr);
    prepareTapeFilters(sr, N);
    prepareNoiseFilters(sr, N);
    prepareGlitchStage(sr, N);
    prepareBands(sr);
    prepareWorkBuffers(N);
    const int latency = prepareAlignmentDelays(sr);

    wasPlaying = false;

    preparedSampleRate = sr;
    passLimit = N;

    // JUCE notifies the host only when the value differs from the last one.
    setLatencySamples(latency);
}

int SpoolieAudioProcessor::passLength(double sampleRate, int samplesPerBlock)
{
    // Host blocks are split into passes of at most this many samples, and every
    // buffer and filter holds one pass: what preparing allocates stops growing
    // with the announced maximum beyond the longest pass. A maximum that is not
    // positive says nothing about the blocks to come and gets the longest pass.
    // Passes also stay within half the looper's history, which its append needs.
    const int oneShotLength = static_cast<int>(sampleRate / 3.0);
    const int announced = samplesPerBlock > 0 ? samplesPerBlock : kLongestPass;
    return std::min({announced, kLongestPass, std::max(oneShotLength, 1)});
}

void SpoolieAudioProcessor::prepareWowDelays(double sr)
{
    // The wow's read arithmetic is that of a 20 s ring, but the sweep reaches
    // only the deepest depth over the slowest rate (about a second): the
    // rings hold that much.
    const int srInt = static_cast<int>(sr);
    const int wowMaxDelay = static_cast<int>(sr * kWowMaxDelaySeconds);
    const int wowHeld =
        WowDelay::samplesToHold(srInt, wowMaxDelay, motor->range.start, desyncDelta->range.end / kDeltaPerSecond);
    for (auto& wow : wowDelays)
        wow = std::make_shared<WowDelay>(srInt, wowMaxDelay, wowHeld);
}

void SpoolieAudioProcessor::prepareNoiseBuffers(int N)
{
    sharedNoiseBuffer.assign(static_cast<size_t>(N), 0.0f);
    channelNoiseBuffer.assign(static_cast<size_t>(N), 0.0f);
}

void SpoolieAudioProcessor::prepareCrossfadeSmoothers(double sr)
{
    for (int c = 0; c < 2; ++c)
    {
        resetSmoother(glitchMixSmoothers[c], sr, kGlitchMixSeconds);
        resetSmoother(shortMixSmoothers[c], sr, kShortMixSeconds);
        resetSmoother(decodeMixSmoothers[c], sr, kDecodeMixSeconds);
        resetSmoother(qualityEnableSmoothers[c], sr, kQualityEnableSeconds);
    }
}

void SpoolieAudioProcessor::prepareCrossovers(double sr, int N)
{
    for (auto& crossover : crossovers)
        crossover = std::make_shared<FixedBandCrossover>(kCrossoverFrequencies, N, static_cast<int>(sr), kFirLength,
                                                         kKaiserBeta, kCrossoverTransition);

    bandBuffers.resize(kCrossoverFrequencies.size() + 1);
    for (auto& band : bandBuffers)
        band.assign(static_cast<size_t>(N), 0.0f);
}

void SpoolieAudioProcessor::prepareDecode(double sr)
{
    for (auto& smoosher : bitSmooshers)
        smoosher = std::make_shared<BitSmoosh>(static_cast<unsigned>(static_cast<int>(sr)));
}

void SpoolieAudioProcessor::prepareTapeFilters(double sr, int N)
{
    // Tape kernels blended from the two designs; kernel 0 is the low design
    // itself, kernel 499 is 0.998 of the high one.
    const int srInt = static_cast<int>(sr);
    const auto low = designFirFromCurve(srInt, kTapeQualityLowCurve, 6.0f, kKaiserBeta);
    const auto high = designFirFromCurve(srInt, kTapeQualityHighCurve, 2.0f, kKaiserBeta);
    tapeQualityKernels.resize(kNumTapeKernels);
    for (int k = 0; k < kNumTapeKernels; ++k)
    {
        const float w = static_cast<float>(k) / static_cast<float>(kNumTapeKernels);
        auto& kernel = tapeQualityKernels[static_cast<size_t>(k)];
        kernel.resize(low.size());
        for (size_t i = 0; i < low.size(); ++i)
            kernel[i] = w * high[i] + (1.0f - w) * low[i];
    }

    for (auto& filter : tapeFilters)
    {
        filter = std::make_shared<FAST::FIRFilter>(N, kFirLength);
        filter->setCoefficients(static_cast<unsigned>(tapeQualityKernels[0].size()), tapeQualityKernels[0].data());
    }
}

void SpoolieAudioProcessor::prepareNoiseFilters(double sr, int N)
{
    const auto noiseKernel = designFirFromCurve(static_cast<int>(sr), kNoiseCurve, 0.0f, kKaiserBeta);
    auto makeNoiseFilter = [&]
    {
        auto filter = std::make_shared<FAST::FIRFilter>(N, kFirLength);
        filter->setCoefficients(static_cast<unsigned>(noiseKernel.size()), noiseKernel.data());
        return filter;
    };
    sharedNoiseFilter = makeNoiseFilter();
    for (auto& filter : channelNoiseFilters)
        filter = makeNoiseFilter();
}

void SpoolieAudioProcessor::prepareGlitchStage(double sr, int N)
{
    const int oneShotLength = static_cast<int>(sr / 3.0);
    oneShots[0] = std::make_shared<SmoothOneShot>(oneShotLength, 420u);
    oneShots[1] = std::make_shared<SmoothOneShot>(oneShotLength, 69u);
    for (auto& oneShot : oneShots)
        oneShot->fadeLength = static_cast<int>(sr * static_cast<double>(kOneShotFadeSeconds));

    glitchBuffer.assign(static_cast<size_t>(N), 0.0f);
    glitchInputBuffer.assign(static_cast<size_t>(N), 0.0f);

    const int srInt = static_cast<int>(sr);
    for (auto& glitch : replayGlitches)
        glitch = std::make_shared<PVOC::Glitch>(kGlitchFftSize, srInt);
    for (auto& glitch : liveGlitches)
        glitch = std::make_shared<PVOC::Glitch>(kGlitchFftSize, srInt);
    // Fresh objects: their masks are written whole on the first pass.
    const GlitchMaskRun unwritten{kGlitchFftSize, kGlitchFftSize + 1};
    replayMaskRuns = {unwritten, unwritten};
    liveMaskRuns = {unwritten, unwritten};

    glitchWasEnabled = {false, false};
}

void SpoolieAudioProcessor::prepareBands(double sr)
{
    for (int c = 0; c < 2; ++c)
    {
        for (int b = 0; b < 3; ++b)
        {
            const int t = 3 * c + b;
            resetSmoother(desyncDeltaSmoothers[t], sr, kDesyncSeconds);
            desyncDeltaSmoothers[t].setTarget(desyncDelta->get() / kDeltaPerSecond);
            frequencyShifters[t] = std::make_shared<FrequencyShift>(static_cast<float>(sr));
            shiftFollowers[t] = std::make_shared<SmoothFloatAR>(static_cast<float>(sr));
            resetSmoother(desyncRateSmoothers[t], sr, kDesyncSeconds);
            desyncRateSmoothers[t].setTarget(motor->get());
        }
        for (int b = 0; b < 3; ++b)
            shiftFollowers[3 * c + b]->setAttackRelease(kShiftFollowerRates[b][0], kShiftFollowerRates[b][1]);
        imDistortions[c] = std::make_shared<IMDistortion>(sr);
    }

    const juce::AudioParameterFloat* phases[3] = {desyncPhaseLow, desyncPhaseMid, desyncPhaseHigh};
    for (int b = 0; b < 3; ++b)
    {
        resetSmoother(desyncPhaseSmoothers[b], sr, kPhaseSeconds);
        desyncPhaseSmoothers[b].setTarget(phases[b]->get());
    }
}

void SpoolieAudioProcessor::prepareWorkBuffers(int N)
{
    const auto bufferSize = static_cast<size_t>(N);
    stageBuffer.assign(bufferSize, 0.0f);
    dryBuffer.assign(bufferSize, 0.0f);
    glitchDryBuffer.assign(bufferSize, 0.0f);
    qualityDryBuffer.assign(bufferSize, 0.0f);

    for (int b = 0; b < 3; ++b)
    {
        bandShiftBuffers[b].assign(bufferSize, 0.0f);
        bandRateBuffers[b].assign(bufferSize, 0.0f);
        bandDeltaBuffers[b].assign(bufferSize, 0.0f);
    }
}

int SpoolieAudioProcessor::prepareAlignmentDelays(double sr)
{
    const int glitchDelay = 2 * static_cast<int>(replayGlitches[0]->fftSize);
    const int tapeDelay = tapeFilters[0]->getLatency();
    const int latency = glitchDelay + tapeDelay + crossovers[0]->getLatency();
    jassert(latency == kChainLatency);

    for (int c = 0; c < 2; ++c)
    {
        // Only the coefficient and the value are renewed: the target keeps the
        // last bypass state, so re-preparing while bypassed stays dry without a fade.
        auto& bypass = bypassSmoothers[c];
        bypass.coeff = smoothingCoefficient(static_cast<int>(sr * static_cast<double>(kBypassSeconds)));
        bypass.snapNext = true;
        bypass.current = bypass.target;

        dryDelays[c] = makeAlignmentDelay(2 * latency, latency);
        glitchDryDelays[c] = makeAlignmentDelay(2 * glitchDelay, glitchDelay);
        qualityDryDelays[c] = makeAlignmentDelay(2 * tapeDelay, tapeDelay);
    }
    return latency;
}
