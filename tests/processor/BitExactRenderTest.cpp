#include "BitExactCases.h"
#include "ProcessorFixture.h"

#include "dsp/FAST/CpuDispatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

// Today's output, pinned bit for bit: every case of the table (BitExactCases)
// is rendered through the whole processor with fixed random seeds and
// compared with the render a known build committed to data/BitExact for the
// kernels this process runs (ctest runs it as is and, as processor_baseline,
// with VARNOK_SIMD=baseline). A change that only reorders
// floating-point sums may mark its cases Tolerance::ReorderedSum, which
// allows -120 dB of the render's RMS.
//
// One case, with its digest against the reference:
//   ./varnok_processor_tests --gtest_filter='*BitExact*/GlitchSwitching'
// To render the reference again (only after a deliberate change of sound),
// once as is and once with VARNOK_SIMD=baseline:
//   VARNOK_WRITE_BIT_EXACT_REFERENCE=1 ./varnok_processor_tests --gtest_filter='*BitExact*'
namespace
{
std::vector<std::vector<float>> render(const BitExactCase& c)
{
    SpoolieAudioProcessor p;
    SpoolieTestAccess::seed(p, 1, 2);
    if (c.channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add(juce::AudioChannelSet::mono());
        mono.outputBuses.add(juce::AudioChannelSet::mono());
        if (!p.setBusesLayout(mono))
            throw std::runtime_error("mono layout refused");
    }
    c.setUp(p);
    p.setRateAndBufferSizeDetails(c.rate, c.block);
    p.prepareToPlay(c.rate, c.block);

    const auto frames = static_cast<long long>(std::llround(c.seconds * c.rate));
    std::vector<std::vector<float>> out(static_cast<size_t>(c.channels),
                                        std::vector<float>(static_cast<size_t>(frames)));
    for (int ch = 0; ch < c.channels; ++ch)
        for (long long i = 0; i < frames; ++i)
            out[static_cast<size_t>(ch)][static_cast<size_t>(i)] = testSignal(ch, i);

    juce::MidiBuffer midi;
    std::array<float*, 2> pointers{};
    auto process = [&](long long from, long long to)
    {
        for (size_t ch = 0; ch < out.size(); ++ch)
            pointers[ch] = out[ch].data() + from;
        juce::AudioBuffer<float> buffer(pointers.data(), c.channels, static_cast<int>(to - from));
        p.processBlock(buffer, midi);
    };
    size_t next = 0;
    for (long long start = 0; start < frames; start += c.block)
    {
        const long long end = std::min(frames, start + c.block);
        // A change inside the host block splits it in two calls.
        for (long long from = start; from < end;)
        {
            while (next < c.changes.size() && c.changes[next].at <= from)
                c.changes[next++].apply(p);
            const long long to = next < c.changes.size() ? std::min(end, c.changes[next].at) : end;
            process(from, to);
            from = to;
        }
    }
    return out;
}

// The kernels this process runs, which fix the output's last bits: the
// baseline forced by VARNOK_SIMD=baseline (SSE2 kernels, no FFTW SIMD: the
// same on every x86-64), or the detected level, whose once-chosen kernels
// (atan, sine and cosine, the noise engine) follow the detected CPU. Only the
// detected level itself is a configuration a host ever runs.
std::string kernelSet()
{
    using FAST::detail::SimdLevel;
    if (FAST::detail::baselineForced())
        return "baseline";
    switch (FAST::detail::detectedSimdLevel())
    {
    case SimdLevel::Avx512:
        return "avx512";
    case SimdLevel::Avx2:
        return "avx2";
    case SimdLevel::Baseline:
        break;
    }
    return "detected-baseline";
}

// The sets the committed data covers; any other CPU is compared by the
// baseline run alone.
bool committedSet(const std::string& set)
{
    return set == "baseline" || set == "avx2";
}

std::string referencePath(const BitExactCase& c, const std::string& set)
{
    return std::string(VARNOK_PROCESSOR_TEST_DATA) + "/BitExact/" + c.name + "." + set + ".ref";
}

class BitExact : public testing::TestWithParam<size_t>
{
};

TEST_P(BitExact, RendersAsTheReference)
{
    const auto& c = bitExactCases()[GetParam()];
    const auto set = kernelSet();
    const auto path = referencePath(c, set);
    const bool writing = std::getenv("VARNOK_WRITE_BIT_EXACT_REFERENCE") != nullptr;
    RenderRecord reference;
    if (!writing && !reference.read(path))
    {
        if (!committedSet(set))
            GTEST_SKIP() << "no reference for the " << set << " kernels; the VARNOK_SIMD=baseline run compares";
        FAIL() << "missing or malformed " << path;
    }

    const auto rendered = RenderRecord::of(render(c));
    for (int ch = 0; ch < rendered.channels; ++ch)
        ASSERT_GT(rendered.rms(ch), 1e-3) << "a silent render pins nothing";
    if (writing)
    {
        ASSERT_TRUE(rendered.write(path)) << path;
        GTEST_SKIP() << "wrote " << path;
    }
    std::cout << "[ digest   ] " << c.name << ", " << set << ": " << std::hex << rendered.digest() << ", reference "
              << reference.digest() << std::dec << "\n";
    EXPECT_EQ(compareRenders(reference, rendered, c.tolerance), "") << c.name << " with the " << set << " kernels";
}

std::vector<size_t> caseIndices()
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < bitExactCases().size(); ++i)
        indices.push_back(i);
    return indices;
}

INSTANTIATE_TEST_SUITE_P(Render, BitExact, testing::ValuesIn(caseIndices()),
                         [](const testing::TestParamInfo<size_t>& info) { return bitExactCases()[info.param].name; });
} // namespace
