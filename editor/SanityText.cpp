#include "SanityText.h"

#include "EditorRandom.h"
#include "GlitchGlyphPool.h"
#include "SanityPhrases.h"

#include <VarnokBinaryData.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr std::uint32_t kTicksPerPhrase = 320;   // about 5.1 s at 16 ms
constexpr std::uint32_t kTicksPerCharacter = 16; // about 0.26 s
constexpr double kInverseChance = 0.3;
constexpr char16_t kInverseOffset = 0xE100;
constexpr float kFontHeight = 10.0f;
constexpr int kShadowDx = 2, kShadowDy = 1;
constexpr int kInkMargin = 2; // pixels of glyph ink allowed outside the line box
const juce::Colour kShadowColour{0x733D3E3Du};
const juce::Colour kTextColour{0xFF3D3E3Du};

// Graphics::drawText for one line, without its arrangement cache: the line
// changes on nearly every paint, so a cached arrangement is never drawn again
// and keeping the cache costs more than laying the line out. Laid out and
// drawn exactly as drawText does it.
void drawLine(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    if (text.isEmpty() || !g.clipRegionIntersects(area.getSmallestIntegerContainer()))
        return;
    juce::GlyphArrangement arrangement;
    arrangement.addCurtailedLineOfText(g.getCurrentFont(), text, 0.0f, 0.0f, area.getWidth(), false);
    arrangement.justifyGlyphs(0, arrangement.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(),
                              area.getHeight(), juce::Justification::left);
    arrangement.draw(g);
}

juce::String toJuceString(const std::u16string& text)
{
    juce::String s;
    s.preallocateBytes(text.size() * 3 + 1);
    for (auto c : text)
        s += static_cast<juce::juce_wchar>(c);
    return s;
}
} // namespace

std::u16string pickSanityPhrase()
{
    const auto index = phraseIndexDistribution(editorRandomEngine);
    std::u16string phrase(kSanityPhrases[static_cast<std::size_t>(index)]);
    if (unitRandomDistribution(editorRandomEngine) < kInverseChance)
        for (auto& c : phrase)
            c = static_cast<char16_t>(c | kInverseOffset);
    return phrase;
}

std::u16string sanityScreenLine(const std::u16string& message, int revealed, int glyphStart)
{
    const auto n = message.size();
    const auto shown = std::min(n, static_cast<std::size_t>(std::max(0, revealed)));
    const auto start = std::min(kGlitchGlyphPool.size(), static_cast<std::size_t>(std::max(0, glyphStart)));
    auto glyphs = std::u16string(kGlitchGlyphPool.substr(start, n - shown));
    // An inverse phrase carries 0xE1 in its high byte; its glyphs take it too.
    const auto high = static_cast<char16_t>(n == 0 ? 0 : (message[0] & 0xFF00));
    for (auto& g : glyphs)
        g = static_cast<char16_t>(g | high);
    return message.substr(0, shown) + glyphs;
}

SanityText::SanityText(juce::Font f) : font(std::move(f))
{
    font.setHeight(kFontHeight);
    message = pickSanityPhrase();
    artImage =
        juce::ImageCache::getFromMemory(BinaryData::commscreen_overlay_png, BinaryData::commscreen_overlay_pngSize);
    textBox.setComponentID("sanity text box");
    addChildComponent(textBox);
    startTimer(16);
}

SanityText::~SanityText()
{
    stopTimer();
}

void SanityText::timerCallback()
{
    // Once a phrase is whole its line has no glyphs left to re-roll, so the
    // picture stays as it is until the next phrase.
    const auto wasWhole = static_cast<std::size_t>(std::max(0, revealed)) >= message.size();
    const auto cycleTick = tick % kTicksPerPhrase;
    if (cycleTick == 0)
    {
        message = pickSanityPhrase();
        revealed = 0;
    }
    else if (cycleTick % kTicksPerCharacter == 0)
    {
        ++revealed;
    }
    ++tick;
    if (cycleTick == 0 || !wasWhole)
        repaint(lineArea());
}

juce::Rectangle<int> SanityText::lineArea() const
{
    // drawText centres the line box (the font's height) vertically in the box.
    const auto b = textBox.getBounds();
    const auto lineHeight = int(std::ceil(font.getHeight()));
    const auto line = b.withSizeKeepingCentre(b.getWidth(), lineHeight).withX(b.getX());
    return line.getUnion(line.translated(kShadowDx, kShadowDy)).expanded(kInkMargin).getIntersection(getLocalBounds());
}

void SanityText::paint(juce::Graphics& g)
{
    g.setFont(font);
    // A new window on every paint: any repaint re-rolls the hidden characters.
    const auto start = glyphWindowDistribution(editorRandomEngine);
    const auto text = toJuceString(sanityScreenLine(message, revealed, start));
    const auto b = textBox.getBounds();

    g.setColour(kShadowColour);
    drawLine(g, text, b.translated(kShadowDx, kShadowDy).toFloat());
    g.setColour(kTextColour);
    drawLine(g, text, b.toFloat());

    g.drawImageAt(artImage, 0, 0);
}
