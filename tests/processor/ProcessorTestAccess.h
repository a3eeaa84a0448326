/*
 * Static helpers that hand tests references into a SpoolieAudioProcessor's inner members (its
 * random engines, per-channel or per-index smoothers, delays and glitch objects, and its work
 * buffers) so a test can seed, inspect, replace or switch them directly. Each indexed accessor
 * converts the index with static_cast<size_t> and does no range check, so the caller must pass a
 * channel or index within the member's size.
 */
#pragma once

#include "processor/SpoolieAudioProcessor.h"

// Reaches the processor's signal graph where a test cannot observe a
// behaviour from the output alone.
struct SpoolieTestAccess
{
    using P = SpoolieAudioProcessor;

    // Makes two processors produce the same noise and random draws.
    static void seed(P& p, unsigned noiseSeed, unsigned randomSeed)
    {
        // Seeding both engines from the same pair makes two processors repeat each other's noise
        // and random draws; Rig passes seed and seed + 1.
        p.noiseSource.engine.seed(noiseSeed);
        p.randomEngine.seed(randomSeed);
    }

    static std::mt19937& randomEngine(P& p) { return p.randomEngine; }
    static const std::vector<std::vector<float>>& tapeKernels(const P& p) { return p.tapeQualityKernels; }
    static SmoothFloat& decodeMix(P& p, int ch) { return p.decodeMixSmoothers[static_cast<size_t>(ch)]; }
    static SmoothFloat& glitchMix(P& p, int ch) { return p.glitchMixSmoothers[static_cast<size_t>(ch)]; }
    static SmoothFloat& bypass(P& p, int ch) { return p.bypassSmoothers[static_cast<size_t>(ch)]; }
    static SmoothFloat& selfCareShift(P& p, int t) { return p.selfCareShiftSmoothers[static_cast<size_t>(t)]; }
    // Members held by pointer are dereferenced here, so the returned reference follows the object
    // the processor held at the time of the call.
    static BitSmoosh& bitSmoosher(P& p, int ch) { return *p.bitSmooshers[static_cast<size_t>(ch)]; }
    static SmoothFloatAR& shiftFollower(P& p, int t) { return *p.shiftFollowers[static_cast<size_t>(t)]; }
    static WowDelay& wow(P& p, int t) { return *p.wowDelays[static_cast<size_t>(t)]; }
    // Returns the pointer slot itself rather than the object, so a test can swap or reset the
    // delay the processor uses for index t.
    static std::shared_ptr<WowDelay>& wowPointer(P& p, int t) { return p.wowDelays[static_cast<size_t>(t)]; }
    static SmoothOneShot& oneShot(P& p, int ch) { return *p.oneShots[static_cast<size_t>(ch)]; }
    static PVOC::Glitch& replayGlitch(P& p, int ch) { return *p.replayGlitches[static_cast<size_t>(ch)]; }
    static PVOC::Glitch& liveGlitch(P& p, int ch) { return *p.liveGlitches[static_cast<size_t>(ch)]; }
    static BasicDelay& dryDelay(P& p, int ch) { return *p.dryDelays[static_cast<size_t>(ch)]; }
    // Every stage computed even while its crossfade stands at 0.
    static void computeIdleStages(P& p, bool on) { p.computeIdleStages = on; }

    // Every work buffer the passes write, for the overrun check.
    static std::vector<std::vector<float>*> workBuffers(P& p)
    {
        // The fixed buffers come first, then every band buffer, then the shift, rate and delta
        // buffers of three bands.
        std::vector<std::vector<float>*> buffers = {&p.sharedNoiseBuffer, &p.channelNoiseBuffer, &p.glitchBuffer,
                                                    &p.glitchInputBuffer, &p.dryBuffer,          &p.glitchDryBuffer,
                                                    &p.qualityDryBuffer,  &p.stageBuffer};
        for (auto& b : p.bandBuffers)
            buffers.push_back(&b);
        for (int b = 0; b < 3; ++b)
        {
            buffers.push_back(&p.bandShiftBuffers[static_cast<size_t>(b)]);
            buffers.push_back(&p.bandRateBuffers[static_cast<size_t>(b)]);
            buffers.push_back(&p.bandDeltaBuffers[static_cast<size_t>(b)]);
        }
        return buffers;
    }
};
