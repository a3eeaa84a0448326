#pragma once

#include "dsp/WhiteNoiseSource.h"
#include "processor/LayoutFileWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <random>

class SpoolieAudioProcessor : public juce::AudioProcessor
{
public:
    SpoolieAudioProcessor();
    ~SpoolieAudioProcessor() override = default;

    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // The whole per-block routine; `active` false fades to the delayed dry signal.
    void processChain(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool active);

    // Editor hand-over: message thread only.
    bool helpVisible = false;

    // Non-owning: the base owns the parameter objects. Declared order is not
    // the creation (host index) order, which kParameterTable fixes.
    juce::AudioParameterFloat* desyncPhaseLow = nullptr;
    juce::AudioParameterFloat* desyncPhaseMid = nullptr;
    juce::AudioParameterFloat* desyncPhaseHigh = nullptr;
    juce::AudioParameterFloat* desyncDelta = nullptr;
    juce::AudioParameterFloat* decode = nullptr;
    juce::AudioParameterFloat* selfCare = nullptr;
    juce::AudioParameterFloat* tapeQuality = nullptr;
    juce::AudioParameterFloat* motor = nullptr;
    juce::AudioParameterFloat* noise = nullptr;
    juce::AudioParameterChoice* glitchEnable = nullptr;
    juce::AudioParameterFloat* glitchLength = nullptr;
    juce::AudioParameterFloat* tapeDistortion = nullptr;
    juce::AudioParameterFloat* glitchCenter = nullptr;
    juce::AudioParameterFloat* glitchWidth = nullptr;
    juce::AudioParameterFloat* glitchResetProb = nullptr;
    juce::AudioParameterFloat* shortAmount = nullptr;
    juce::AudioParameterChoice* qualityEnable = nullptr;
    juce::AudioParameterChoice* selfCareStyle = nullptr;

    // Raised by the editor on the message thread, taken with an exchange at
    // the start of the next audio block.
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> randomiseRequested{false};

    // Editor hand-over: message thread only; never saved in the state.
    std::unique_ptr<LayoutFileWatch> layoutFile;

private:
    // Built once here and never rebuilt, so its sequence runs on across prepares.
    WhiteNoiseSource noiseSource;
    bool wasPlaying = false;
    std::mt19937 randomEngine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpoolieAudioProcessor)
};
