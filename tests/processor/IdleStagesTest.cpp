// The glitch's spectral work and the decode stage wait while their crossfades
// stand at 0, and the output must not change by a bit: a processor that
// computes every stage throughout and one that skips are driven alike through
// switch-ons at awkward moments, settings changed while idle and hostile input.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace
{
using Action = std::function<void(SpoolieAudioProcessor&)>;

// The test signal, or the test signal broken up by what a host may send and
// the input guard lets through or makes finite: runs of -0 into negative
// samples (a -0 is the one dry sample a crossfade at 0 does not return as it
// is), NaN, infinities, huge values.
float inputSample(bool hostile, int ch, long long i)
{
    const float tone = testSignal(ch, i);
    if (!hostile)
        return tone;
    const long long k = i % 3000;
    if (k < 40)
        return k % 2 == 0 ? -0.0f : -0.25f;
    if (k < 60)
    {
        const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e30f};
        return odd[k % 3];
    }
    if (k < 120)
        return k % 2 == 0 ? 5000.0f : -999.0f;
    if (k < 400)
        return -0.0f;
    return tone;
}

// What an event waits for besides its time: the glitch or the decode
// crossfade of every channel standing at 0, so the skipping path is running.
enum class Wait
{
    none,
    glitchIdle,
    decodeIdle,
};

struct Event
{
    long long after; // samples after the previous event
    Wait wait;
    Action act;
};

struct Case
{
    const char* name;
    double rate;
    int channels;
    int prepared;            // announced block size
    std::vector<int> blocks; // host block lengths, cycled
    bool hostile;
    long long length;
    std::vector<Event> events;
};

bool standsAtZero(const SmoothFloat& s)
{
    return s.current == 0.0f && s.target == 0.0f;
}

bool waitOver(Wait wait, SpoolieAudioProcessor& p, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
    {
        if (wait == Wait::glitchIdle && !standsAtZero(SpoolieTestAccess::glitchMix(p, ch)))
            return false;
        if (wait == Wait::decodeIdle && !standsAtZero(SpoolieTestAccess::decodeMix(p, ch)))
            return false;
    }
    return true;
}

const Action glitchOn = [](SpoolieAudioProcessor& p) { *p.glitchEnable = 1; };
const Action glitchOff = [](SpoolieAudioProcessor& p) { *p.glitchEnable = 0; };
Action decodeAt(float value)
{
    return [value](SpoolieAudioProcessor& p) { *p.decode = value; };
}

// Glitch Enable through the moments that stress the made-up frames: from the
// first pass (idle from the start), right after the mix settles, mid-fade,
// a pass on and a pass off, and after the band and the looper changed
// while idle.
std::vector<Event> glitchSwitching()
{
    return {
        {20000, Wait::none, glitchOn},
        {15000, Wait::none, glitchOff},
        {0, Wait::glitchIdle, glitchOn},
        {3000, Wait::none, glitchOff},
        {700, Wait::none, glitchOn}, // the mix mid-fade
        {2500, Wait::none, glitchOff},
        {0, Wait::glitchIdle,
         [](SpoolieAudioProcessor& p)
         {
             *p.glitchCenter = 5000.0f;
             *p.glitchWidth = 800.0f;
         }},
        {3000, Wait::none,
         [](SpoolieAudioProcessor& p)
         {
             *p.glitchLength = 40.0f;
             *p.glitchResetProb = 100.0f;
         }},
        {9000, Wait::none, glitchOn},
        {9000, Wait::none, glitchOff},
        {0, Wait::glitchIdle, glitchOn},
        {1, Wait::none, glitchOff},
        {1, Wait::none, glitchOn},
        {1, Wait::none, glitchOff},
        {0, Wait::glitchIdle, [](SpoolieAudioProcessor& p) { *p.glitchCenter = 300.0f; }},
        {1, Wait::none, glitchOn},
    };
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"glitch, 48 kHz stereo, 512-sample blocks", 48000.0, 2, 512, {512}, false, 260000, glitchSwitching()},
        {"glitch, 44.1 kHz mono, odd blocks split into passes",
         44100.0,
         1,
         4096,
         {1, 37, 511, 4096, 64, 2047, 1000},
         false,
         260000,
         glitchSwitching()},
        {"glitch, 48 kHz stereo, hostile input", 48000.0, 2, 256, {256, 100}, true, 260000, glitchSwitching()},
        // Decode settles at 0 only after many of its 0.3 s time constants:
        // 8 kHz keeps that short in samples.
        {"decode leaving and returning to 0, 8 kHz stereo, hostile input",
         8000.0,
         2,
         64,
         {64, 13},
         true,
         660000,
         {
             {100, Wait::none, decodeAt(50.0f)},
             {20000, Wait::none, decodeAt(0.0f)},
             {0, Wait::decodeIdle, decodeAt(0.2f)}, // still switched out, its hold period glides
             {5000, Wait::none, decodeAt(0.1f)},
             {5000, Wait::none, decodeAt(90.0f)},
             {300, Wait::none, decodeAt(0.0f)}, // the mix mid-fade
             {0, Wait::decodeIdle,
              [](SpoolieAudioProcessor& p)
              {
                  *p.decode = 100.0f;
                  *p.glitchEnable = 1;
              }},
             {20000, Wait::none,
              [](SpoolieAudioProcessor& p)
              {
                  *p.decode = 0.0f;
                  *p.glitchEnable = 0;
              }},
             {0, Wait::glitchIdle, glitchOn},
             {0, Wait::decodeIdle, decodeAt(30.0f)},
         }},
    };
    return table;
}

juce::AudioProcessor::BusesLayout layoutOf(int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    return layout;
}
} // namespace

TEST(IdleStages, SkippingChangesNoOutputBit)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE(c.name);
        SpoolieAudioProcessor throughout;
        SpoolieAudioProcessor skipping;
        SpoolieTestAccess::computeIdleStages(throughout, true);
        for (SpoolieAudioProcessor* p : {&throughout, &skipping})
        {
            SpoolieTestAccess::seed(*p, 3, 4);
            ASSERT_TRUE(p->setBusesLayout(layoutOf(c.channels)));
            p->setRateAndBufferSizeDetails(c.rate, c.prepared);
            p->prepareToPlay(c.rate, c.prepared);
        }

        juce::MidiBuffer midi;
        size_t next = 0;
        long long due = c.events.empty() ? 0 : c.events[0].after;
        size_t calls = 0;
        for (long long position = 0; position < c.length; ++calls)
        {
            while (next < c.events.size() && position >= due && waitOver(c.events[next].wait, throughout, c.channels))
            {
                for (SpoolieAudioProcessor* p : {&throughout, &skipping})
                    c.events[next].act(*p);
                ++next;
                if (next < c.events.size())
                    due = position + c.events[next].after;
            }

            const int n = c.blocks[calls % c.blocks.size()];
            juce::AudioBuffer<float> a(c.channels, n);
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < n; ++i)
                    a.setSample(ch, i, inputSample(c.hostile, ch, position + i));
            juce::AudioBuffer<float> b(a);
            throughout.processBlock(a, midi);
            skipping.processBlock(b, midi);
            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_EQ(
                    std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch), sizeof(float) * static_cast<size_t>(n)), 0)
                    << "block at " << position << ", channel " << ch << ", event " << next;
            position += n;
        }
        // Every wait was over in time: the skipping path really ran.
        EXPECT_EQ(next, c.events.size());
    }
}
