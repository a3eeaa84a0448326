#pragma once

#include "dsp/BasicDelay.h"
#include "dsp/BitSmoosh.h"
#include "dsp/FAST/FIRFilter.h"
#include "dsp/FixedBandCrossover.h"
#include "dsp/FrequencyShift.h"
#include "dsp/IMDistortion.h"
#include "dsp/PVOC/Glitch.h"
#include "dsp/SmoothFloat.h"
#include "dsp/SmoothFloatAR.h"
#include "dsp/SmoothOneShot.h"
#include "dsp/WhiteNoiseSource.h"
#include "dsp/WowDelay.h"
#include "processor/BlockValues.h"
#include "processor/CheckedStateRestore.h"
#include "processor/LayoutFileWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <random>
#include <vector>

class SpoolieAudioProcessor : public juce::AudioProcessor, public CheckedStateRestore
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
    bool restoreState(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // The whole per-block routine behind both audio callbacks; isActive false
    // runs the chain all the same and fades to the latency-aligned dry signal.
    // Audio thread; allocates nothing. Longer blocks are split into passes.
    void processChain(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool isActive);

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

    // Draws one value for a float parameter from randomEngine and assigns it
    // (snapped and sent to the host). Audio thread, inside a randomise request.
    void randomiseParameter(juce::AudioParameterFloat* parameter);

  private:
    friend struct SpoolieTestAccess;

    template <typename T> using PerChannel = std::array<T, 2>;
    template <typename T> using PerBand = std::array<T, 6>; // index 3 * channel + band (0 low, 1 mid, 2 high)

    // One pass: at most two channels of at most the pass limit samples.
    void processPass(float* const* channels, int numInputChannels, int numOutputChannels, int numSamples,
                     bool isActive);
    void takeRequests();
    void resetAllParameters();
    BlockValues setUpBlock(int numInputChannels, int numOutputChannels, int numSamples);
    double followTransport(); // returns the host tempo, 0 when unknown
    // The channel chain, one function per stage, in place on x (n samples).
    void processChannel(int ch, float* x, const BlockValues& block, bool isActive);
    void makeChannelNoise(int ch, unsigned n);
    void startGlitchCapture(int ch, unsigned n, const float* x, bool glitchOn);
    void processGlitch(int ch, unsigned n, float* x, bool glitchOn);
    void processDecode(int ch, unsigned n, float* x);
    void processShort(int ch, unsigned n, float* x);
    void processBands(int ch, unsigned n, float* x, const BlockValues& block);
    void processDriveAndNoise(unsigned n, float* x, const BlockValues& block);
    void processTapeFilter(int ch, unsigned n, float* x);

    // Building the graph, one function per stage, in the order prepareToPlay
    // calls them. N is the pass length.
    static int passLength(double sampleRate, int samplesPerBlock);
    void prepareWowDelays(double sr);
    void prepareNoiseBuffers(int N);
    void prepareCrossfadeSmoothers(double sr);
    void prepareCrossovers(double sr, int N);
    void prepareDecode(double sr);
    void prepareTapeFilters(double sr, int N);
    void prepareNoiseFilters(double sr, int N);
    void prepareGlitchStage(double sr, int N);
    void prepareBands(double sr);
    void prepareWorkBuffers(int N);
    int prepareAlignmentDelays(double sr); // returns the chain's latency
    // The run of bins [start, end) a glitch object's masks pass, as last written.
    struct GlitchMaskRun
    {
        size_t start = 0;
        size_t end = 0;
    };
    void writeGlitchMasks(PVOC::Glitch& glitch, GlitchMaskRun& written) const;

    // Signal graph: everything below is built by prepareToPlay, except the
    // noise source and the random engine, which the constructor builds once.
    PerBand<std::shared_ptr<WowDelay>> wowDelays;
    PerBand<SmoothFloat> desyncRateSmoothers;
    WhiteNoiseSource noiseSource; // its sequence runs on across prepares
    std::shared_ptr<FAST::FIRFilter> sharedNoiseFilter;
    PerChannel<std::shared_ptr<FAST::FIRFilter>> tapeFilters;
    PerChannel<std::shared_ptr<FAST::FIRFilter>> channelNoiseFilters;
    std::vector<float> sharedNoiseBuffer;
    std::vector<float> channelNoiseBuffer;
    bool wasPlaying = false;
    PerChannel<std::shared_ptr<FixedBandCrossover>> crossovers;
    std::vector<std::vector<float>> bandBuffers;
    PerChannel<std::shared_ptr<BitSmoosh>> bitSmooshers;
    PerBand<SmoothFloat> selfCareShiftSmoothers; // kept across prepares
    std::vector<std::vector<float>> tapeQualityKernels;
    PerChannel<std::shared_ptr<SmoothOneShot>> oneShots;
    PerChannel<SmoothFloat> glitchMixSmoothers;
    std::vector<float> glitchBuffer;
    std::vector<float> glitchInputBuffer;
    PerChannel<bool> glitchWasEnabled{};
    PerChannel<std::shared_ptr<PVOC::Glitch>> replayGlitches;
    PerChannel<std::shared_ptr<PVOC::Glitch>> liveGlitches;
    PerBand<SmoothFloat> desyncDeltaSmoothers;
    std::vector<float> dryBuffer;
    PerChannel<std::shared_ptr<BasicDelay>> dryDelays;
    PerChannel<std::shared_ptr<BasicDelay>> glitchDryDelays;
    PerChannel<std::shared_ptr<BasicDelay>> qualityDryDelays;
    std::vector<float> glitchDryBuffer;
    std::vector<float> qualityDryBuffer;
    PerChannel<SmoothFloat> bypassSmoothers; // 1 = dry; the target survives re-preparing
    PerChannel<SmoothFloat> qualityEnableSmoothers;
    PerBand<std::shared_ptr<FrequencyShift>> frequencyShifters;
    PerBand<std::shared_ptr<SmoothFloatAR>> shiftFollowers;
    PerChannel<std::shared_ptr<IMDistortion>> imDistortions;
    PerChannel<SmoothFloat> shortMixSmoothers;
    PerChannel<SmoothFloat> decodeMixSmoothers;
    std::vector<float> stageBuffer;
    std::array<SmoothFloat, 3> desyncPhaseSmoothers; // low, mid, high
    std::mt19937 randomEngine;

    // The set-up prepareToPlay was given; a pass never exceeds passLimit
    // samples, which keeps it within the work buffers and below the glitch frame.
    double preparedSampleRate = 0.0;
    int passLimit = 0;
    // Prepared at a rate the chain is not built for: every block is silence.
    bool silentRate = false;

    // Per-sample controls of each band for one pass (shift in Hz, wow rate in
    // Hz, wow depth in s), so the shifters and wow delays run block-wise.
    std::array<std::vector<float>, 3> bandShiftBuffers;
    std::array<std::vector<float>, 3> bandRateBuffers;
    std::array<std::vector<float>, 3> bandDeltaBuffers;

    // What each glitch object's masks hold; none until the first pass.
    PerChannel<GlitchMaskRun> replayMaskRuns;
    PerChannel<GlitchMaskRun> liveMaskRuns;

    // While a glitch or decode crossfade stands at 0, its stage only keeps its
    // state moving (the output is the same; the glitch makes up its frames
    // when it comes back). True computes every stage regardless: the general
    // path the tests compare with.
    bool computeIdleStages = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpoolieAudioProcessor)
};
