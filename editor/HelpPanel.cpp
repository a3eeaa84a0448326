#include "editor/HelpPanel.h"

#include "editor/EmbeddedTypefaces.h"
#include "editor/HelpControlTable.h"
#include "resources/ResourceTables.h"

#include <VarnokBinaryData.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kFirstSelfCareRow = 16;
constexpr int kSecondSelfCareRow = 17;
constexpr int kEmptyDiagram = 18;

constexpr float kFontHeightAtConstruction = 14.0f;
constexpr float kFontHeight = 13.0f;
constexpr juce::uint32 kTitleColour = 0xffffffff;
constexpr juce::uint32 kTextColour = 0xff1d1b21;

// Where the diagrams sit in the panel's "FIG." area: the row diagrams, and the
// larger self-care diagrams drawn over the empty one.
constexpr float kRowDiagramX = 414.0f, kRowDiagramY = 148.0f;
constexpr float kSelfCareDiagramX = 407.0f, kSelfCareDiagramY = 124.0f;

// A fade this close to its end is snapped there rather than crept at.
constexpr float kFadeInSnapAbove = 0.9f;
constexpr float kFadeOutSnapBelow = 0.1f;

// The fade covers 1 - 1/e of the remaining way in 18 paints.
constexpr int kFadeSteps = 18;
constexpr int kTimerIntervalMs = 16;

// Filler shown until the first page is chosen.
constexpr const char* kPlaceholderText =
    "Ulmo varra, kethen dun oshvalir: so the elders of the Ninth Spool sang when Grandmother "
    "Capstan first wound the world around her copper axle. Brenna tol marrowhiss, quen ferro "
    "davanth. Out of the hiss came Wowlath the Wanderer, who never kept time and was loved for "
    "it, and Fluttermaw, who ate the high notes of kings. Sor'el vandra ithiquor, pella mun "
    "gravorra; the pinch roller wept oxide and the oxide became the rivers of Azimuth. Drennic "
    "heddaran oloth, hum velvesh tarrow. Seven heads had the Erasing Serpent, and each head "
    "forgot a different song. Kallow min feyra, dusk orrant sivvel-ka, and the Parasite slept in "
    "the leader tape, dreaming in hexadecimal. When the batteries fail, say the scrolls, every "
    "cassette shall play backwards and the dead shall hum along. Om vo.";

bool isSelfCareRow(int r) noexcept
{
    return r == kFirstSelfCareRow || r == kSecondSelfCareRow;
}

juce::Font makeHelpFont()
{
    juce::Font f(EmbeddedTypefaces::hack());
    f.setHeight(kFontHeightAtConstruction);
    return f;
}

// The part of the panel that the self-care diagram `d` covers, with a pixel
// to spare for its anti-aliased edges.
juce::Rectangle<int> selfCareArea(const std::unique_ptr<juce::Drawable>& d)
{
    if (d == nullptr)
        return {};
    return d->getDrawableBounds()
        .transformedBy(d->getTransform())
        .translated(kSelfCareDiagramX, kSelfCareDiagramY)
        .getSmallestIntegerContainer()
        .expanded(1);
}

void drawIfPresent(const std::unique_ptr<juce::Drawable>& d, juce::Graphics& g, float opacity,
                   const juce::AffineTransform& transform)
{
    if (d != nullptr)
        d->draw(g, opacity, transform);
}
} // namespace

HelpPanel::HelpPanel()
    : font(makeHelpFont()), text(kPlaceholderText),
      background(juce::Drawable::createFromImageData(BinaryData::help_back_png, (size_t)BinaryData::help_back_pngSize))
{
    for (size_t i = 0; i < diagrams.size(); ++i)
        diagrams[i] = juce::Drawable::createFromImageData(kHelpDiagramSvgs[i].data, (size_t)kHelpDiagramSvgs[i].size);

    selfCareFade.coeff = smoothingCoefficient(kFadeSteps);

    nameBox.setComponentID("Param Name Box");
    textBox.setComponentID("Text Box");
    addChildComponent(nameBox);
    addChildComponent(textBox);

    startTimer(kTimerIntervalMs);
}

HelpPanel::~HelpPanel() = default;

void HelpPanel::setParam(int r)
{
    // Help mode only asks for rows of the table or the "Default" page.
    jassert(r >= 0 && r <= kHelpDefaultRow);
    if ((r == row && pageChosen) || r < 0 || r > kHelpDefaultRow)
        return;

    row = r;
    pageChosen = true;

    if (isSelfCareRow(r))
    {
        // Fades in from fully transparent, also when coming from the other self-care row.
        selfCareFade.current = 0.0f;
        selfCareFade.snapNext = false;
        selfCareFade.target = 1.0f;
        selfCareRow = r;
    }
    else
    {
        selfCareFade.setTarget(0.0f);
    }

    const auto& entry = helpTexts[r];
    text = juce::String::fromUTF8(entry.data(), (int)entry.size());
    repaint();
}

void HelpPanel::setHelpText(int index, std::string newText)
{
    helpTexts[index] = std::move(newText);
}

void HelpPanel::timerCallback()
{
    if (!isVisible())
        return;

    const float c = selfCareFade.current;
    const float t = selfCareFade.target;
    const bool snap =
        (c > kFadeInSnapAbove && c < 1.0f && t == 1.0f) || (c > 0.0f && c < kFadeOutSnapBelow && t == 0.0f);
    if (snap)
    {
        selfCareFade.current = t;
        selfCareFade.snapNext = true;
    }

    // Only the fading diagram changes, so only its area is repainted: the
    // whole panel would repaint the editor beneath it every 16 ms. Any paint
    // steps the fade, so it runs as it would under whole-panel repaints.
    if (snap || (c > 0.0f && c < 1.0f))
        repaint(selfCareArea(diagrams[(size_t)selfCareRow]));
}

void HelpPanel::paint(juce::Graphics& g)
{
    font.setHeight(kFontHeight);
    g.setFont(font);

    drawIfPresent(background, g, 1.0f, {});

    // The fade repaints only the diagrams' side of the panel; laying out and
    // drawing the title and the text there would put no pixel inside the clip.
    const auto clip = g.getClipBounds();

    const char* title = row >= kHelpDefaultRow ? kHelpDefaultTitle : kHelpControlTable[(size_t)row].helpTitle;
    if (clip.intersects(titleInkArea()))
    {
        g.setColour(juce::Colour(kTitleColour));
        g.drawText(juce::String(title), nameBox.getBounds().toFloat(), juce::Justification::centredLeft, true);
    }

    // Only the top and width of the text box count: a long text runs on below it.
    if (clip.intersects(textInkArea()))
    {
        g.setColour(juce::Colour(kTextColour));
        g.drawMultiLineText(text, textBox.getX(), textBox.getY(), textBox.getWidth(), juce::Justification::left, 0.0f);
    }

    const float fade = selfCareFade.getNext();

    const int rowDiagram = row < kFirstSelfCareRow ? row : kEmptyDiagram;
    drawIfPresent(diagrams[(size_t)rowDiagram], g, 1.0f,
                  juce::AffineTransform::translation(kRowDiagramX, kRowDiagramY));

    // Fully faded out it draws nothing, and would still cost a transparency layer.
    if (fade > 0.0f)
        drawSelfCareDiagram(g, fade);
}

// Where the title's glyphs can reach: its box, with a line's height to spare
// above and below (the line is centred on the box) and on either side.
juce::Rectangle<int> HelpPanel::titleInkArea() const
{
    const auto spare = (int)std::ceil(kFontHeight);
    return nameBox.getBounds().expanded(spare);
}

// Where the text's glyphs can reach: from a line above the first baseline
// down to the panel's edge, over the box's width with a line's height to
// spare on either side.
juce::Rectangle<int> HelpPanel::textInkArea() const
{
    const auto spare = (int)std::ceil(kFontHeight);
    const auto top = textBox.getY() - 2 * spare;
    return {textBox.getX() - spare, top, textBox.getWidth() + 2 * spare, std::max(0, getHeight() - top)};
}

void HelpPanel::drawSelfCareDiagram(juce::Graphics& g, float opacity)
{
    const auto& diagram = diagrams[(size_t)selfCareRow];
    const auto at = juce::AffineTransform::translation(kSelfCareDiagramX, kSelfCareDiagramY);

    // Settled at full opacity there is no layer to save; on a scaled display a
    // 1:1 picture would blur. Both draw the paths.
    if (diagram == nullptr || opacity >= 1.0f || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        drawIfPresent(diagram, g, opacity, at);
        return;
    }

    const auto area = selfCareArea(diagram);
    auto& picture = selfCarePictures[(size_t)(selfCareRow - kFirstSelfCareRow)];
    if (!picture.isValid())
    {
        picture = juce::Image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics pg(picture);
        diagram->draw(pg, 1.0f, at.translated((float)-area.getX(), (float)-area.getY()));
    }

    const juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(opacity);
    g.drawImageAt(picture, area.getX(), area.getY());
}
