// The phrase screen: which phrase it picks, when it reveals each character,
// what it shows in place of the hidden ones, and how the line, its shadow and
// the frame picture come out on screen.

#include "ComponentImage.h"
#include "RepaintCounter.h"

#include "editor/EditorRandom.h"
#include "editor/GlitchGlyphPool.h"
#include "editor/SanityPhrases.h"
#include "editor/SanityText.h"

#include <VarnokBinaryData.h>

#include <gtest/gtest.h>

namespace
{
constexpr char16_t kInverse = 0xE100;

juce::Font mainFont()
{
    return juce::Font(juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf,
                                                              (size_t)BinaryData::PrintChar21_ttfSize))
        .withHeight(10.0f);
}

juce::Image overlay()
{
    return juce::ImageCache::getFromMemory(BinaryData::commscreen_overlay_png, BinaryData::commscreen_overlay_pngSize);
}

std::u16string inverse(std::u16string s)
{
    for (auto& c : s)
        c = char16_t(c | kInverse);
    return s;
}

std::u16string poolWindow(std::size_t start, std::size_t count)
{
    return std::u16string(kGlitchGlyphPool.substr(start, count));
}

// The phrase the next pick will give, leaving the engine where it was.
std::u16string nextPick()
{
    const auto saved = editorRandomEngine;
    auto phrase = pickSanityPhrase();
    editorRandomEngine = saved;
    return phrase;
}

// A seed after which the next pick is (or is not) an inverse phrase.
void seedForInverse(bool wantInverse)
{
    for (unsigned seed = 1;; ++seed)
    {
        editorRandomEngine.seed(seed);
        if ((nextPick()[0] >= kInverse) == wantInverse)
            return;
    }
}

// The screen where the default layout puts it and its text box.
struct PhraseScreen : ::testing::Test
{
    void SetUp() override
    {
        editorRandomEngine.seed(1234);
        makeScreen();
    }

    void makeScreen()
    {
        screen = std::make_unique<SanityText>(mainFont());
        screen->setBounds(365, 210, 141, 39);
        textBox()->setBounds(6, 4, 140, 30);
    }

    juce::Component* textBox() { return screen->findChildWithID("sanity text box"); }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            screen->timerCallback();
    }

    // The screen's picture and, from the same engine state, the line it must show.
    std::pair<juce::Image, std::u16string> paintWithLine()
    {
        auto probe = editorRandomEngine;
        const auto start = glyphWindowDistribution(probe);
        const auto line = sanityScreenLine(screen->getMessage(), screen->getRevealed(), start);
        return {editor_test::paintComponent(*screen), line};
    }

    // Shadow, line and frame as the screen draws them, with the text box at
    // its default place.
    static juce::Image expectedPicture(const std::u16string& line)
    {
        juce::Image image(juce::Image::ARGB, 141, 39, true);
        juce::Graphics g(image);
        g.setFont(mainFont());
        juce::String text;
        for (auto c : line)
            text += juce::juce_wchar(c);
        g.setColour(juce::Colour(0x733D3E3Du));
        g.drawText(text, juce::Rectangle<int>(8, 5, 140, 30), juce::Justification::left, false);
        g.setColour(juce::Colour(0xFF3D3E3Du));
        g.drawText(text, juce::Rectangle<int>(6, 4, 140, 30), juce::Justification::left, false);
        g.drawImageAt(overlay(), 0, 0);
        return image;
    }

    std::unique_ptr<SanityText> screen;
};

int darkPixels(const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData d(image, juce::Image::BitmapData::readOnly);
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += d.getPixelColour(x, y).getAlpha() > 200 ? 1 : 0;
    return n;
}
} // namespace

TEST(PickSanityPhrase, IsATableRowAndInverseThreeTimesInTen)
{
    editorRandomEngine.seed(42);
    constexpr int picks = 20000;
    int inverses = 0;
    for (int i = 0; i < picks; ++i)
    {
        auto probe = editorRandomEngine;
        const auto row = kSanityPhrases[std::size_t(phraseIndexDistribution(probe))];
        const bool isInverse = unitRandomDistribution(probe) < 0.3;
        const auto phrase = pickSanityPhrase();
        ASSERT_EQ(phrase, isInverse ? inverse(std::u16string(row)) : std::u16string(row)) << "pick " << i;
        inverses += isInverse ? 1 : 0;
    }
    EXPECT_NEAR(double(inverses) / picks, 0.3, 0.015);
}

TEST(SanityScreenLine, RevealedCharactersThenGlyphsFromThePool)
{
    const std::u16string plain = u"powering down";
    const std::u16string longest = u"encrypting hdd!";
    struct Case
    {
        const char* what;
        std::u16string message;
        int revealed;
        int start;
        std::u16string expected;
    };
    const Case cases[] = {
        {"cycle start: all glyphs", plain, 0, 0, poolWindow(0, 13)},
        {"one revealed", plain, 1, 7, u"p" + poolWindow(7, 12)},
        {"five revealed", plain, 5, 200, u"power" + poolWindow(200, 8)},
        {"whole once revealed reaches the length", plain, 13, 364, plain},
        {"stays whole to the end of the cycle", plain, 19, 10, plain},
        {"2 characters at cycle tick 16", u"ok", 1, 50, u"o" + poolWindow(50, 1)},
        {"2 characters whole from cycle tick 32", u"ok", 2, 50, u"ok"},
        {"15 characters one short at cycle tick 224", longest, 14, 3, longest.substr(0, 14) + poolWindow(3, 1)},
        {"15 characters whole from cycle tick 240", longest, 15, 3, longest},
        {"last window still inside the pool", longest, 0, 364, poolWindow(364, 15)},
        {"inverse phrase takes inverse glyphs", inverse(plain), 4, 30, inverse(u"powe" + poolWindow(30, 9))},
        {"inverse phrase, nothing revealed", inverse(u"ok"), 0, 0, inverse(poolWindow(0, 2))},
        {"empty message shows nothing", u"", 0, 0, u""},
        {"empty message with characters revealed", u"", 5, 0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanityScreenLine(c.message, c.revealed, c.start), c.expected) << c.what;
}

TEST_F(PhraseScreen, RevealsOneCharacterEverySixteenTicks)
{
    // revealed after the tick with this number has run
    const std::pair<int, int> timeline[] = {{0, 0},   {1, 0},   {15, 0},   {16, 1},   {17, 1},   {31, 1},
                                            {32, 2},  {48, 3},  {224, 14}, {240, 15}, {304, 19}, {319, 19},
                                            {320, 0}, {335, 0}, {336, 1},  {639, 19}, {640, 0}};
    int t = 0;
    for (const auto& [at, revealed] : timeline)
    {
        for (; t < at; ++t)
            tick();
        // A cycle's first tick picks a fresh phrase.
        const auto expected = at % 320 == 0 ? nextPick() : screen->getMessage();
        tick();
        ++t;
        EXPECT_EQ(screen->getRevealed(), revealed) << "tick " << at;
        EXPECT_EQ(screen->getMessage(), expected) << "tick " << at;
    }
}

TEST_F(PhraseScreen, FirstTickReplacesThePhraseChosenAtConstruction)
{
    // Seed so that construction and the first tick differ.
    const auto atConstruction = screen->getMessage();
    std::u16string first;
    for (unsigned seed = 1; first.empty() || first == atConstruction; ++seed)
    {
        editorRandomEngine.seed(seed);
        first = nextPick();
    }
    tick();
    EXPECT_EQ(screen->getMessage(), first);
    EXPECT_EQ(screen->getRevealed(), 0);
}

TEST_F(PhraseScreen, DrawsTheLineWithItsShadowUnderTheFrame)
{
    struct Case
    {
        const char* what;
        bool inverse;
        int ticks;
    };
    const Case cases[] = {
        {"all glyphs", false, 1},         {"partly revealed", false, 97},         {"whole", false, 300},
        {"inverse, all glyphs", true, 1}, {"inverse, partly revealed", true, 65}, {"inverse, whole", true, 300}};
    for (const auto& c : cases)
    {
        makeScreen();
        seedForInverse(c.inverse);
        tick(c.ticks);
        const auto [picture, line] = paintWithLine();
        ASSERT_EQ(line.size(), screen->getMessage().size()) << c.what;
        EXPECT_EQ(editor_test::maxPixelDifference(picture, picture.getBounds(), expectedPicture(line)), 0) << c.what;
        // On the window's background, as the user sees it.
        auto onBackground = juce::ImageCache::getFromMemory(BinaryData::background_png, BinaryData::background_pngSize)
                                .getClippedImage({365, 210, 141, 39})
                                .createCopy();
        juce::Graphics(onBackground).drawImageAt(picture, 0, 0);
        editor_test::savePicture(
            onBackground, juce::String("sanity_text_") + juce::String(c.what).replace(", ", "_").replace(" ", "_"), 4);
    }
}

TEST_F(PhraseScreen, InversePhrasesShowSolidCells)
{
    // Each character cell is 6x10 pixels; an inverse cell is mostly ink, a
    // plain one mostly glass. The same holds for the glyphs before a
    // character is revealed and for the phrase once it is whole.
    for (bool inverseWanted : {false, true})
    {
        makeScreen();
        seedForInverse(inverseWanted);
        tick(); // a new phrase, nothing revealed yet
        ASSERT_EQ(screen->getMessage()[0] >= kInverse, inverseWanted);
        const auto n = int(screen->getMessage().size());
        const auto cells = juce::Rectangle<int>(6, 14, 6 * n, 10);
        for (const char* state : {"all glyphs", "whole"})
        {
            const auto picture = editor_test::paintComponent(*screen);
            const double ink = double(darkPixels(picture, cells)) / cells.getWidth() / cells.getHeight();
            if (inverseWanted)
                EXPECT_GT(ink, 0.6) << state;
            else
                EXPECT_LT(ink, 0.4) << state;
            tick(300);
        }
    }
}

TEST_F(PhraseScreen, EveryPaintRollsNewGlyphs)
{
    tick();
    const auto first = editor_test::paintComponent(*screen);
    bool changed = false;
    for (int i = 0; i < 5 && !changed; ++i)
        changed = editor_test::maxPixelDifference(first, first.getBounds(), editor_test::paintComponent(*screen)) != 0;
    EXPECT_TRUE(changed);
}

TEST_F(PhraseScreen, WithoutLayoutOnlyTheFrameIsDrawn)
{
    textBox()->setBounds({});
    tick(200);
    const auto picture = editor_test::paintComponent(*screen);
    juce::Image frameOnly(juce::Image::ARGB, 141, 39, true);
    juce::Graphics(frameOnly).drawImageAt(overlay(), 0, 0);
    EXPECT_EQ(editor_test::maxPixelDifference(picture, picture.getBounds(), frameOnly), 0);
    EXPECT_TRUE(editor_test::isFullyTransparent(picture, {140, 0, 1, 39}));
}

TEST_F(PhraseScreen, TextBoxIsItsOnlyChildAndStaysHidden)
{
    auto* box = textBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(screen->getNumChildComponents(), 1);
}

namespace
{
// The smallest rectangle holding every pixel in which a and b differ.
juce::Rectangle<int> differingArea(const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    juce::Rectangle<int> area;
    for (int y = 0; y < da.height; ++y)
        for (int x = 0; x < da.width; ++x)
            if (da.getPixelColour(x, y) != db.getPixelColour(x, y))
                area = area.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : area.getUnion({x, y, 1, 1});
    return area;
}
} // namespace

// A tick repaints only the line's band of the text box. Whatever a tick can
// show there (any phrase, plain or inverse, hidden or revealed, with its
// shadow) must lie inside that band, or the window would keep stale pixels.
TEST_F(PhraseScreen, TicksRepaintABandThatHoldsAllTheLineCanDraw)
{
    const juce::Rectangle<int> boxes[] = {{6, 4, 140, 30}, {0, 0, 141, 39}, {10, 20, 60, 11}, {3, 7, 120, 25}};
    for (const auto box : boxes)
    {
        SCOPED_TRACE(box.toString());
        for (unsigned seed = 1; seed <= 40; ++seed)
        {
            editorRandomEngine.seed(seed);
            makeScreen();
            textBox()->setBounds(box);
            for (const int ticks : {1, 97, 300})
            {
                auto& probe = editor_test::RepaintCounter::attach(*screen);
                tick(ticks);
                ASSERT_GT(probe.count(), 0);
                ASSERT_EQ(probe.wholeCount(), 0);
                const auto area = probe.lastArea();
                ASSERT_EQ(area, screen->lineArea());
                screen->setCachedComponentImage(nullptr);

                const auto picture = editor_test::paintComponent(*screen);
                textBox()->setBounds({});
                const auto frameOnly = editor_test::paintComponent(*screen);
                textBox()->setBounds(box);
                const auto ink = differingArea(picture, frameOnly);
                ASSERT_FALSE(ink.isEmpty()) << "seed " << seed << ", ticks " << ticks;
                EXPECT_TRUE(area.contains(ink))
                    << area.toString() << " vs ink " << ink.toString() << ", seed " << seed << ", ticks " << ticks;
            }
        }
    }
}

// While characters are hidden every tick repaints, to re-roll their glyphs;
// once the phrase is whole the picture holds still, and so do the repaints,
// until the next phrase. A tick that asks for no repaint leaves every pixel
// as it was (painted from the same engine state, as the glyphs are random).
TEST_F(PhraseScreen, RepaintsUntilThePhraseIsWholeAndThenNotUntilTheNext)
{
    for (unsigned seed : {3u, 1234u})
    {
        editorRandomEngine.seed(seed);
        makeScreen();
        int quietTicks = 0, wholeTicks = 0;
        for (int t = 0; t < 2 * 320 + 1; ++t)
        {
            const bool wasWhole = std::size_t(screen->getRevealed()) >= screen->getMessage().size();
            const auto drawn = editorRandomEngine;
            const auto before = editor_test::paintComponent(*screen);
            editorRandomEngine = drawn;
            auto& probe = editor_test::RepaintCounter::attach(*screen);
            tick();
            const auto asked = probe.count();
            screen->setCachedComponentImage(nullptr);
            const auto next = editorRandomEngine;
            editorRandomEngine = drawn;
            const auto after = editor_test::paintComponent(*screen);
            editorRandomEngine = next;
            if (asked == 0)
            {
                ++quietTicks;
                ASSERT_EQ(editor_test::maxPixelDifference(before, before.getBounds(), after), 0)
                    << "seed " << seed << ", tick " << t;
            }
            else
            {
                ASSERT_FALSE(wasWhole && t % 320 != 0) << "seed " << seed << ", tick " << t;
            }
            wholeTicks += wasWhole && t % 320 != 0 ? 1 : 0;
        }
        // A phrase has at most 15 characters, whole by cycle tick 240.
        EXPECT_GE(wholeTicks, 2 * 79);
        EXPECT_EQ(quietTicks, wholeTicks) << "seed " << seed;
    }
}
