// The plainest JUCE plug-in with an editor: audio passes through, and the
// editor paints one picture and runs no timer. The idle bench opens it as the
// yardstick of what any JUCE editor costs the same host.
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
class PlainEditor : public juce::AudioProcessorEditor
{
  public:
    explicit PlainEditor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p) { setSize(608, 773); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::darkgrey);
        g.setColour(juce::Colours::white);
        g.drawText("plain", getLocalBounds(), juce::Justification::centred);
    }
};

class PlainProcessor : public juce::AudioProcessor
{
  public:
    PlainProcessor()
        : juce::AudioProcessor(BusesProperties()
                                   .withInput("Input", juce::AudioChannelSet::stereo())
                                   .withOutput("Output", juce::AudioChannelSet::stereo()))
    {
    }

    const juce::String getName() const override { return "Plain"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new PlainEditor(*this); }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PlainProcessor();
}
