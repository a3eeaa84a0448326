#include "processor/SpoolieAudioProcessor.h"

#include "processor/ParameterTable.h"
#include "processor/TextReadingParameters.h"

// The one place the processor meets the editor: it builds it on request.
#include "editor/SpoolieAudioProcessorEditor.h"

#include "dsp/RandomSeed.h"

#include <cmath>

namespace
{
std::mt19937 makeSeededEngine()
{
    return std::mt19937(randomSeed());
}

// A linear range on the 0.01 grid counted from the minimum. JUCE snaps again
// after every trip through the normalised value, so the maximum itself (reached
// only by clamping, e.g. 4.8541) must map to 1 and back exactly and survive
// the second snap; JUCE's own rounding would pull it down to the last grid step.
// A NaN, normalised or plain, from whoever sends it, lands on the minimum: no
// parameter ever holds a value that is not finite.
juce::NormalisableRange<float> makeGridRange(float minimum, float maximum)
{
    juce::NormalisableRange<float> range(
        minimum, maximum,
        [](float start, float end, float proportion)
        {
            if (std::isnan(proportion))
                return start;
            return proportion >= 1.0f ? end : start + (end - start) * proportion;
        },
        [](float start, float end, float value)
        {
            const float proportion = (value - start) / (end - start);
            return std::isnan(proportion) ? 0.0f : proportion;
        },
        [](float start, float end, float value)
        {
            if (value == end)
                return end;
            value = start + kParameterStep * std::floor((value - start) / kParameterStep + 0.5f);
            return (!(value > start) || end <= start) ? start : (value >= end ? end : value);
        });
    range.interval = kParameterStep; // two decimals in the value text
    return range;
}

juce::AudioParameterFloat* makeFloat(const ParameterSpec& spec)
{
    return new TextReadingFloatParameter(juce::ParameterID{spec.id, 1}, spec.name,
                                         makeGridRange(spec.minimum, spec.maximum), spec.defaultValue);
}

juce::AudioParameterChoice* makeChoice(const ParameterSpec& spec)
{
    jassert(spec.choices != nullptr);
    return new TextReadingChoiceParameter(juce::ParameterID{spec.id, 1}, spec.name, *spec.choices,
                                          static_cast<int>(spec.defaultValue));
}
} // namespace

SpoolieAudioProcessor::SpoolieAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      randomEngine(makeSeededEngine())
{
    // Creation order is the host's index order; each row names the member
    // that points at its parameter.
    for (const auto& spec : kParameterTable)
    {
        if (spec.choices != nullptr)
        {
            auto* choice = makeChoice(spec);
            addParameter(choice);
            this->*spec.choiceMember = choice;
        }
        else
        {
            auto* real = makeFloat(spec);
            addParameter(real);
            this->*spec.floatMember = real;
        }
    }

    helpVisible = false;
    resetRequested.store(false);
    randomiseRequested.store(false);
}

const juce::String SpoolieAudioProcessor::getName() const
{
    return "VARNOK";
}

void SpoolieAudioProcessor::releaseResources() {}

// Both run with subnormals flushed to zero (FTZ and DAZ): the all-pass and
// filter states decaying in silence would otherwise take the many-times
// slower subnormal path. JUCE 7.0.5's VST3 and VST2 wrappers do not set it;
// the host's own state comes back on return.
void SpoolieAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    processChain(buffer, midi, true);
}

void SpoolieAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    processChain(buffer, midi, false);
}

double SpoolieAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool SpoolieAudioProcessor::acceptsMidi() const
{
    return false;
}

bool SpoolieAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* SpoolieAudioProcessor::createEditor()
{
    return new SpoolieAudioProcessorEditor(*this);
}

bool SpoolieAudioProcessor::hasEditor() const
{
    return true;
}

int SpoolieAudioProcessor::getNumPrograms()
{
    return 1;
}

int SpoolieAudioProcessor::getCurrentProgram()
{
    return 0;
}

void SpoolieAudioProcessor::setCurrentProgram(int) {}

const juce::String SpoolieAudioProcessor::getProgramName(int)
{
    return {};
}

void SpoolieAudioProcessor::changeProgramName(int, const juce::String&) {}

bool SpoolieAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SpoolieAudioProcessor;
}
