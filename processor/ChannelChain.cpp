// The chain for one channel, in place on that channel's samples: glitch,
// decode, Short, three bands of frequency shift and wow, drive and noise,
// tape filter, then the Quality Enable and bypass crossfades. Switchable
// stages are always computed and faded against a dry path delayed by the
// same amount, so the chain's delay never changes.
#include "processor/SpoolieAudioProcessor.h"

#include "dsp/BlockAtan.h"
#include "dsp/FAST/VectorOps.h"
#include "processor/InputGuard.h"
#include "processor/SmootherRuns.h"

#include <algorithm>
#include <cmath>

namespace
{
void delayInPlace(unsigned n, float* x, BasicDelay& delay)
{
    delay.process(static_cast<int>(n), x);
}
} // namespace

void SpoolieAudioProcessor::writeGlitchMasks(PVOC::Glitch& glitch, GlitchMaskRun& written) const
{
    // Read afresh for every glitch object, so a change between the two is seen.
    const float c = glitchCenter->get();
    const float half = glitchWidth->get() * 0.5f;
    const float lo = c - half > 0.0f ? std::log(c - half) : -20.0f;
    const float hi = std::log(half + c);
    // The bins' log frequencies ascend, so the band is one run of bins.
    const auto* first = glitch.binLogFrequency.data();
    const auto* last = first + glitch.fftSize / 2;
    const auto bandStart = static_cast<size_t>(std::lower_bound(first, last, lo) - first);
    const auto bandEnd = std::max(bandStart, static_cast<size_t>(std::upper_bound(first, last, hi) - first));
    // Only this routine writes the masks: an unchanged run is already in place.
    if (written.start == bandStart && written.end == bandEnd)
        return;
    written.start = bandStart;
    written.end = bandEnd;

    const auto bins = static_cast<size_t>(last - first);
    float* mask = glitch.mask.data();
    float* complement = glitch.complementMask.data();
    std::fill(mask, mask + bandStart, 0.0f);
    std::fill(mask + bandStart, mask + bandEnd, 1.0f);
    std::fill(mask + bandEnd, mask + bins, 0.0f);
    std::fill(complement, complement + bandStart, 1.0f);
    std::fill(complement + bandStart, complement + bandEnd, 0.0f);
    std::fill(complement + bandEnd, complement + bins, 1.0f);
}

void SpoolieAudioProcessor::processChannel(int ch, float* x, const BlockValues& block, bool isActive)
{
    const auto n = static_cast<unsigned>(block.numSamples);

    // Before anything, dry paths included, sees the host's samples.
    InputGuard::sanitise(n, x);

    bypassSmoothers[ch].setTarget(isActive ? 0.0f : 1.0f);
    qualityEnableSmoothers[ch].setTarget(block.qualityOff ? 0.0f : 1.0f);

    makeChannelNoise(ch, n);
    float* dry = dryBuffer.data();
    FAST::copy(n, x, dry);
    delayInPlace(n, dry, *dryDelays[ch]);

    processGlitch(ch, n, x, block.glitchOn);
    processDecode(ch, n, x);
    processShort(ch, n, x);
    processBands(ch, n, x, block);
    processDriveAndNoise(n, x, block);
    processTapeFilter(ch, n, x);

    SmootherRuns::bypassCrossfade(n, dry, x, bypassSmoothers[ch]);
}

void SpoolieAudioProcessor::makeChannelNoise(int ch, unsigned n)
{
    // Each channel gets its own modulation noise; the hiss is shared.
    float* channelNoise = channelNoiseBuffer.data();
    noiseSource.fill(n, channelNoise);
    channelNoiseFilters[ch]->process(n, channelNoise, channelNoise);
}

void SpoolieAudioProcessor::startGlitchCapture(int ch, unsigned n, const float* x, bool glitchOn)
{
    auto& oneShot = *oneShots[ch];
    const float length = static_cast<float>(static_cast<double>(glitchLength->get() / 1000.0f) * preparedSampleRate);
    oneShot.write(static_cast<int>(n), x);
    oneShot.setCaptureLength(static_cast<int>(length));
    oneShot.probability = static_cast<double>(glitchResetProb->get()) / 100.0;
    if (!glitchOn)
        glitchMixSmoothers[ch].setTarget(0.0f);
    else if (!glitchWasEnabled[ch])
    {
        glitchMixSmoothers[ch].setTarget(1.0f);
        oneShot.capture();
    }
}

void SpoolieAudioProcessor::processGlitch(int ch, unsigned n, float* x, bool glitchOn)
{
    // The looped snippet's band replaces the same band of the live signal.
    startGlitchCapture(ch, n, x, glitchOn);

    float* glitchDry = glitchDryBuffer.data();
    FAST::copy(n, x, glitchDry);
    delayInPlace(n, glitchDry, *glitchDryDelays[ch]);

    // At mix 0 the crossfade returns the dry path, so the spectral work waits:
    // the looper and the glitch objects' inputs run on, and the frames still
    // owed are made when the mix leaves 0.
    auto& glitchMix = glitchMixSmoothers[ch];
    const bool glitchIdle =
        !computeIdleStages && SmootherRuns::settledAtZero(glitchMix) && SmootherRuns::yieldsFirstAtZero(n, glitchDry);
    float* glitched = glitchBuffer.data();
    oneShots[ch]->process(n, glitched);
    writeGlitchMasks(*replayGlitches[ch], replayMaskRuns[ch]);
    if (glitchIdle)
    {
        replayGlitches[ch]->skip(n, glitched, false);
        writeGlitchMasks(*liveGlitches[ch], liveMaskRuns[ch]);
        liveGlitches[ch]->skip(n, x, true);
        glitchMix.snapNext = false; // what the crossfade's steps would have done
        FAST::copy(n, glitchDry, x);
    }
    else
    {
        replayGlitches[ch]->process(n, glitched, false);
        writeGlitchMasks(*liveGlitches[ch], liveMaskRuns[ch]);
        float* live = glitchInputBuffer.data();
        FAST::copy(n, x, live);
        liveGlitches[ch]->process(n, live, true);
        FAST::add(n, live, glitched);
        SmootherRuns::crossfade(n, glitchDry, glitched, x, glitchMix);
    }
    glitchWasEnabled[ch] = glitchOn;
}

void SpoolieAudioProcessor::processDecode(int ch, unsigned n, float* x)
{
    // At mix 0 the crossfade returns its input; the reducer's state runs on.
    auto& decodeMix = decodeMixSmoothers[ch];
    if (!computeIdleStages && SmootherRuns::settledAtZero(decodeMix) && SmootherRuns::yieldsFirstAtZero(n, x))
    {
        bitSmooshers[ch]->advance(x, n);
        decodeMix.snapNext = false;
    }
    else
    {
        float* stage = stageBuffer.data();
        FAST::copy(n, x, stage);
        bitSmooshers[ch]->process(x, n);
        SmootherRuns::crossfade(n, stage, x, x, decodeMix);
    }
}

void SpoolieAudioProcessor::processShort(int ch, unsigned n, float* x)
{
    float* stage = stageBuffer.data();
    FAST::copy(n, x, stage);
    imDistortions[ch]->process(static_cast<int>(n), x);
    SmootherRuns::crossfade(n, stage, x, x, shortMixSmoothers[ch]);
}

void SpoolieAudioProcessor::processBands(int ch, unsigned n, float* x, const BlockValues& block)
{
    float* bands[3] = {bandBuffers[0].data(), bandBuffers[1].data(), bandBuffers[2].data()};
    crossovers[ch]->process(n, x, bands);

    // Per band: the shift follower and the wow's rate and depth smoothers run
    // first over the pass (they depend on nothing else), then the three
    // shifters in lock-step, then the three wow delays in lock-step.
    FrequencyShift* shifters[3];
    const float* shiftsHz[3];
    for (int b = 0; b < 3; ++b)
    {
        const auto t = static_cast<size_t>(3 * ch + b);
        auto& deltaSmoother = desyncDeltaSmoothers[t];
        auto& rateSmoother = desyncRateSmoothers[t];
        deltaSmoother.setTarget(block.deltaSeconds);
        rateSmoother.setTarget(block.motorHz);
        // The shift smoothers step once per pass: their glide counts passes.
        const float shift = static_cast<float>(static_cast<double>(selfCareShiftSmoothers[t].getNext()) *
                                               static_cast<double>(1.0f - block.careAmount));

        float* shiftHz = bandShiftBuffers[b].data();
        SmootherRuns::followerSteps(n, *shiftFollowers[t], shift, shiftHz);
        SmootherRuns::smootherSteps(n, rateSmoother, bandRateBuffers[b].data());
        SmootherRuns::smootherSteps(n, deltaSmoother, bandDeltaBuffers[b].data());
        shifters[b] = frequencyShifters[t].get();
        shiftsHz[b] = shiftHz;
    }
    FrequencyShift::processMany(3, shifters, static_cast<int>(n), bands, shiftsHz, bands);
    WowDelay* wows[3];
    const float* wowRates[3];
    const float* wowDeltas[3];
    for (int b = 0; b < 3; ++b)
    {
        wows[b] = wowDelays[static_cast<size_t>(3 * ch + b)].get();
        wowRates[b] = bandRateBuffers[b].data();
        wowDeltas[b] = bandDeltaBuffers[b].data();
    }
    WowDelay::processMany(3, wows, static_cast<int>(n), bands, bands, wowRates, wowDeltas);

    FAST::copy(n, bands[0], x);
    FAST::add(n, bands[1], x);
    FAST::add(n, bands[2], x);
}

void SpoolieAudioProcessor::processDriveAndNoise(unsigned n, float* x, const BlockValues& block)
{
    // The channel noise follows the driven signal; the hiss is at a fixed level.
    // The arctangent runs over the whole pass at once: the driven signal goes
    // to the stage buffer (free by now), its arctangent into x.
    float* stage = stageBuffer.data();
    const float* channelNoise = channelNoiseBuffer.data();
    const float* hiss = sharedNoiseBuffer.data();
    for (unsigned i = 0; i < n; ++i)
        stage[i] = block.driveGain * x[i];
    blockAtan(static_cast<int>(n), stage, x);
    for (unsigned i = 0; i < n; ++i)
    {
        const float v = stage[i];
        x[i] = block.outputGain * x[i] + (v * channelNoise[i] * block.modulationNoiseGain + block.noiseGain * hiss[i]);
    }
}

void SpoolieAudioProcessor::processTapeFilter(int ch, unsigned n, float* x)
{
    // Faded against its input delayed by the filter's own latency.
    float* qualityDry = qualityDryBuffer.data();
    FAST::copy(n, x, qualityDry);
    delayInPlace(n, qualityDry, *qualityDryDelays[ch]);
    tapeFilters[ch]->process(n, x, x);
    SmootherRuns::crossfade(n, qualityDry, x, x, qualityEnableSmoothers[ch]);
}
