// Once per pass, before the channels: the editor's requests, the parameter
// values turned into gains and settings, the block-rate smoothers, the host
// transport and the shared hiss. Audio thread; no allocation, no lock of ours.
#include "processor/SpoolieAudioProcessor.h"

#include "dsp/FAST/VectorOps.h"
#include "processor/ParameterTable.h"

#include <algorithm>

namespace
{
int choiceIndex(const juce::AudioParameterChoice* choice)
{
    return choice->getIndex();
}
} // namespace

void SpoolieAudioProcessor::processChain(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, bool isActive)
{
    // The chain holds two channels of objects; the bus layout never offers more.
    const int numChannels = buffer.getNumChannels();
    const int numInputChannels = std::min({getTotalNumInputChannels(), numChannels, 2});
    const int numOutputChannels = std::min(getTotalNumOutputChannels(), numChannels);
    const int numSamples = buffer.getNumSamples();
    if (silentRate)
    {
        auto* const* silent = buffer.getArrayOfWritePointers();
        for (int ch = 0; ch < numChannels; ++ch)
            FAST::zero(numSamples, silent[ch]);
        return;
    }
    if (passLimit <= 0 || numSamples <= 0)
        return;

    // Each pass is processed exactly as a host block of its length would be,
    // so a long block gives the same output as its passes fed one by one.
    std::array<float*, 2> pass{};
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int start = 0; start < numSamples; start += passLimit)
    {
        const int n = std::min(passLimit, numSamples - start);
        for (int ch = 0; ch < numInputChannels; ++ch)
            pass[static_cast<size_t>(ch)] = channels[ch] + start;
        processPass(pass.data(), numInputChannels, numOutputChannels, n, isActive);
        for (int ch = numInputChannels; ch < numOutputChannels; ++ch)
            FAST::zero(static_cast<unsigned>(n), channels[ch] + start);
    }
}

void SpoolieAudioProcessor::processPass(float* const* channels, int numInputChannels, int numOutputChannels,
                                        int numSamples, bool isActive)
{
    takeRequests();
    const auto block = setUpBlock(numInputChannels, numOutputChannels, numSamples);

    const auto n = static_cast<unsigned>(numSamples);
    noiseSource.fill(n, sharedNoiseBuffer.data());
    sharedNoiseFilter->process(n, sharedNoiseBuffer.data(), sharedNoiseBuffer.data());

    for (int ch = 0; ch < block.numInputChannels; ++ch)
        processChannel(ch, channels[ch], block, isActive);
}

void SpoolieAudioProcessor::takeRequests()
{
    // Read first, exchange only when set: a request raised in between is
    // taken together with the pending one.
    if (resetRequested.load())
    {
        resetRequested.exchange(false);
        resetAllParameters();
    }

    if (randomiseRequested.load())
    {
        randomiseRequested.exchange(false);
        // The table's order fixes which draws each parameter gets.
        for (const auto& spec : kParameterTable)
            if (spec.randomised)
                randomiseParameter(this->*spec.floatMember);
    }
}

void SpoolieAudioProcessor::resetAllParameters()
{
    for (const int index : kResetSequence)
    {
        const auto& spec = kParameterTable[index];
        if (spec.choices != nullptr)
            *(this->*spec.choiceMember) = static_cast<int>(spec.defaultValue);
        else
            *(this->*spec.floatMember) = spec.defaultValue;
    }
}

void SpoolieAudioProcessor::randomiseParameter(juce::AudioParameterFloat* parameter)
{
    const double u = BlockRules::uniformFromTwoDraws(randomEngine);
    const auto& range = parameter->range;
    *parameter = BlockRules::randomValueInRange(range.start, range.end, u);
}

BlockValues SpoolieAudioProcessor::setUpBlock(int numInputChannels, int numOutputChannels, int numSamples)
{
    BlockValues block;
    block.numInputChannels = numInputChannels;
    block.numSamples = numSamples;

    const float noiseDb = noise->get();
    block.noiseGain = BlockRules::decibelsToGain(noiseDb);
    block.modulationNoiseGain = BlockRules::decibelsToGain(noiseDb - 6.0f);
    block.driveGain = BlockRules::decibelsToGain(tapeDistortion->get() + 6.0f);
    block.outputGain = BlockRules::outputGain();
    block.motorHz = motor->get();

    // Stepped once per pass with a coefficient that counts samples, so a phase
    // change glides over hundreds of passes.
    desyncPhaseSmoothers[0].setTarget(desyncPhaseLow->get());
    block.phaseLowDegrees = desyncPhaseSmoothers[0].getNext();
    desyncPhaseSmoothers[1].setTarget(desyncPhaseMid->get());
    block.phaseMidDegrees = desyncPhaseSmoothers[1].getNext();
    desyncPhaseSmoothers[2].setTarget(desyncPhaseHigh->get());
    block.phaseHighDegrees = desyncPhaseSmoothers[2].getNext();

    block.deltaSeconds = desyncDelta->get() / 1000.0f;
    block.careAmount = selfCare->get() / 100.0f;

    // The tape kernel is reloaded every pass; the filters' history carries over.
    // Held within the table prepareToPlay built, whatever the parameter holds.
    const int numKernels = static_cast<int>(tapeQualityKernels.size());
    const int kernelIndex = std::clamp(BlockRules::tapeKernelIndex(numKernels, tapeQuality->get()), 0, numKernels - 1);
    const auto& kernel = tapeQualityKernels[static_cast<size_t>(kernelIndex)];
    for (auto& filter : tapeFilters)
        filter->setCoefficients(static_cast<unsigned>(kernel.size()), kernel.data());

    block.glitchOn = choiceIndex(glitchEnable) != 0;
    block.qualityOff = choiceIndex(qualityEnable) != 0;

    const float decodeValue = decode->get();
    const float d = decodeValue / 100.0f;
    const float shortTarget = shortAmount->get() / 100.0f;
    for (int c = 0; c < 2; ++c)
    {
        decodeMixSmoothers[c].setTarget(BlockRules::decodeMixTarget(d));
        shortMixSmoothers[c].setTarget(shortTarget);
    }
    const float amount = BlockRules::decodeAmount(d);
    const float levels = BlockRules::decodeLevelsTarget(decodeValue);
    for (auto& smoosher : bitSmooshers)
    {
        smoosher->holdPeriod.setTarget(BlockRules::holdPeriodTarget(static_cast<float>(smoosher->sampleRate), amount));
        smoosher->levels.setTarget(levels);
        smoosher->drive.setTarget(1.1f);
    }

    const float bandPhases[3] = {block.phaseLowDegrees, block.phaseMidDegrees, block.phaseHighDegrees};
    for (size_t t = 0; t < wowDelays.size(); ++t)
        wowDelays[t]->setPhaseOffset(bandPhases[t % 3]);

    const double tempo = followTransport();
    const float shiftCoeff = BlockRules::shiftGlideCoefficient(preparedSampleRate, tempo);
    const float* shiftTargets = BlockRules::selfCareShiftTargets(choiceIndex(selfCareStyle));
    for (int o = 0; o < std::min(numOutputChannels, 2); ++o)
    {
        for (int b = 0; b < 3; ++b)
        {
            auto& smoother = selfCareShiftSmoothers[static_cast<size_t>(3 * o + b)];
            smoother.coeff = shiftCoeff;
            if (shiftTargets != nullptr)
                smoother.setTarget(shiftTargets[b]);
        }
    }

    return block;
}

double SpoolieAudioProcessor::followTransport()
{
    // No play head, or no position this block: tempo 0 and the play state as it was.
    double tempo = 0.0;
    if (auto* playHead = getPlayHead())
    {
        if (const auto position = playHead->getPosition())
        {
            tempo = position->getBpm().orFallback(0.0);
            const bool playing = position->getIsPlaying();
            // Starting the transport realigns every band's wow to its phase offset.
            if (!wasPlaying && playing)
                for (auto& wow : wowDelays)
                    wow->restart();
            wasPlaying = playing;
        }
    }
    return tempo;
}
