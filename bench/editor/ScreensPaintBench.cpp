// Paint time of the two animated screens, each into an image of its own size
// as the window's repaint would ask for it: the phrase screen at points of its
// cycle, the sanity screen on its normal strip and on the sigil, and one 16 ms
// frame of both (their timer ticks plus their paints).
#include "editor/EditorRandom.h"
#include "editor/SanityDisplay.h"
#include "editor/SanityText.h"

#include <VarnokBinaryData.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
juce::Font mainFont()
{
    return juce::Font(juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf,
                                                              (size_t)BinaryData::PrintChar21_ttfSize))
        .withHeight(10.0f);
}

std::unique_ptr<SanityText> phraseScreen(bool inverse, int ticks)
{
    // Seeds until the screen's first phrase is of the kind asked for.
    for (unsigned seed = 1;; ++seed)
    {
        editorRandomEngine.seed(seed);
        auto screen = std::make_unique<SanityText>(mainFont());
        screen->stopTimer();
        screen->setBounds(0, 0, 141, 39);
        screen->findChildWithID("sanity text box")->setBounds(6, 4, 140, 30);
        for (int t = 0; t < ticks; ++t)
            screen->timerCallback();
        if ((screen->getMessage()[0] >= 0xE100) == inverse)
            return screen;
    }
}

void paintInto(juce::Component& c, juce::Image& image)
{
    image.clear(image.getBounds());
    juce::Graphics g(image);
    c.paintEntireComponent(g, false);
}

void BM_PhraseScreenPaint(benchmark::State& state, bool inverse, int ticks)
{
    auto screen = phraseScreen(inverse, ticks);
    juce::Image image(juce::Image::ARGB, 141, 39, true);
    for (auto _ : state)
        paintInto(*screen, image);
    state.SetLabel(std::to_string(screen->getMessage().size()) + " characters, " +
                   std::to_string(screen->getRevealed()) + " revealed");
}
BENCHMARK_CAPTURE(BM_PhraseScreenPaint, all_glyphs, false, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhraseScreenPaint, half_revealed, false, 97)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhraseScreenPaint, whole, false, 300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhraseScreenPaint, inverse_whole, true, 300)->Unit(benchmark::kMicrosecond);

void BM_SanityScreenPaint(benchmark::State& state, int ticks)
{
    SanityDisplay display;
    display.stopTimer();
    display.setSize(95, 123);
    display.value = 0.5f;
    for (int t = 0; t < ticks; ++t)
        display.timerCallback();
    juce::Image image(juce::Image::ARGB, 95, 123, true);
    for (auto _ : state)
        paintInto(display, image);
}
BENCHMARK_CAPTURE(BM_SanityScreenPaint, sigil, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SanityScreenPaint, normal_strip, 100)->Unit(benchmark::kMicrosecond);

// What the two screens cost the message thread in one 16 ms frame.
void BM_BothScreensOneFrame(benchmark::State& state)
{
    auto text = phraseScreen(false, 97);
    SanityDisplay display;
    display.stopTimer();
    display.setSize(95, 123);
    display.value = 0.5f;
    juce::Image textImage(juce::Image::ARGB, 141, 39, true);
    juce::Image displayImage(juce::Image::ARGB, 95, 123, true);
    for (auto _ : state)
    {
        text->timerCallback();
        display.timerCallback();
        paintInto(*text, textImage);
        paintInto(display, displayImage);
    }
}
BENCHMARK(BM_BothScreensOneFrame)->Unit(benchmark::kMicrosecond);
} // namespace
