#include "BitExactCases.h"
#include "ProcessorFixture.h"

#include "dsp/FAST/CpuDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>

// Today's output, pinned bit for bit: every case of the table (BitExactCases)
// is rendered through the whole processor with fixed random seeds and
// compared with the render a known build committed to data/BitExact for the
// kernels this process runs (ctest runs it as is and, as processor_baseline,
// with VARNOK_SIMD=baseline). A change that only reorders
// floating-point sums may mark its cases Tolerance::ReorderedSum, which
// allows -120 dB of the render's RMS. A few cases keep only the last frames
// of their render, one reference for every kernel set, within -100 dB of
// its RMS (Tolerance::SameSound).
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

std::string tailPath(const BitExactCase& c)
{
    return std::string(VARNOK_PROCESSOR_TEST_DATA) + "/BitExact/" + c.name + ".tail.f32";
}

// The last `frames` of each channel of a render.
std::vector<std::vector<float>> tailOf(const std::vector<std::vector<float>>& render, int frames)
{
    std::vector<std::vector<float>> tail;
    for (const auto& channel : render)
        tail.emplace_back(channel.end() - std::min<std::ptrdiff_t>(frames, static_cast<std::ptrdiff_t>(channel.size())),
                          channel.end());
    return tail;
}

// Empty when the file is missing or not `channels` x `frames` floats.
std::vector<std::vector<float>> readTail(const std::string& path, int channels, int frames)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::vector<float>> tail(static_cast<size_t>(channels),
                                         std::vector<float>(static_cast<size_t>(frames)));
    for (auto& channel : tail)
        if (!file.read(reinterpret_cast<char*>(channel.data()), static_cast<std::streamsize>(frames * sizeof(float))))
            return {};
    return file.peek() == std::char_traits<char>::eof() ? tail : std::vector<std::vector<float>>{};
}

bool writeTail(const std::string& path, const std::vector<std::vector<float>>& tail)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const auto& channel : tail)
        file.write(reinterpret_cast<const char*>(channel.data()),
                   static_cast<std::streamsize>(channel.size() * sizeof(float)));
    return file.good();
}

// A case kept as its last frames: one reference for every kernel set.
void compareWithTail(const BitExactCase& c, const std::string& set, bool writing)
{
    const auto path = tailPath(c);
    const auto reference = readTail(path, c.channels, c.tailFrames);
    if (!writing)
    {
        ASSERT_FALSE(reference.empty()) << "missing or malformed " << path;
    }
    const auto rendered = tailOf(render(c), c.tailFrames);
    for (size_t ch = 0; ch < rendered.size(); ++ch)
        ASSERT_GT(RenderRecord::of({rendered[ch]}).rms(0), 1e-3) << "a silent render pins nothing";
    if (writing)
    {
        ASSERT_TRUE(writeTail(path, rendered)) << path;
        GTEST_SKIP() << "wrote " << path;
    }
    EXPECT_EQ(compareTails(reference, rendered, c.tolerance), "") << c.name << " with the " << set << " kernels";
}

class BitExact : public testing::TestWithParam<size_t>
{
};

TEST_P(BitExact, RendersAsTheReference)
{
    const auto& c = bitExactCases()[GetParam()];
    const auto set = kernelSet();
    const bool writing = std::getenv("VARNOK_WRITE_BIT_EXACT_REFERENCE") != nullptr;
    if (c.tailFrames > 0)
        return compareWithTail(c, set, writing);

    const auto path = referencePath(c, set);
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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The whole table, or under the sanitizers the cases marked for them.
std::vector<size_t> caseIndices()
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < bitExactCases().size(); ++i)
        if (!kSanitized || bitExactCases()[i].sanitizerRun)
            indices.push_back(i);
    return indices;
}

INSTANTIATE_TEST_SUITE_P(Render, BitExact, testing::ValuesIn(caseIndices()),
                         [](const testing::TestParamInfo<size_t>& info) { return bitExactCases()[info.param].name; });
} // namespace
