#pragma once

// A help panel set up as the editor sets it up from the default layout: the
// panel's size, the boxes of its title and text, and the 19 help texts. With
// reference pictures built from the embedded artwork alone.

#include "ComponentImage.h"
#include "RepaintCounter.h"

#include "editor/HelpControlTable.h"
#include "editor/HelpPanel.h"

#include <VarnokBinaryData.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace editor_test
{
inline nlohmann::json defaultLayout()
{
    return nlohmann::json::parse(std::string(BinaryData::layout_json, (size_t)BinaryData::layout_jsonSize));
}

inline juce::Rectangle<int> layoutRect(const nlohmann::json& bounds)
{
    return {bounds["x"].get<int>(), bounds["y"].get<int>(), bounds["w"].get<int>(), bounds["h"].get<int>()};
}

inline juce::Component* childWithID(juce::Component& parent, const juce::String& id)
{
    for (auto* c : parent.getChildren())
        if (c->getComponentID() == id)
            return c;
    return nullptr;
}

// What the layout parser and the editor's resized hand the panel.
inline void applyLayout(HelpPanel& panel, const nlohmann::json& doc)
{
    const auto& texts = doc["Help Text"];
    for (int r = 0; r < kHelpControlCount; ++r)
        panel.setHelpText(r, texts[kHelpControlTable[(size_t)r].componentName].get<std::string>());
    panel.setHelpText(kHelpDefaultRow, texts[kHelpDefaultTextKey].get<std::string>());

    const auto& entry = doc["Components"]["Help Panel"];
    panel.setSize(entry["bounds"]["w"].get<int>(), entry["bounds"]["h"].get<int>());
    for (const auto& [key, child] : entry["children"].items())
        if (auto* c = childWithID(panel, key))
            c->setBounds(layoutRect(child["bounds"]));
}

inline juce::Font helpFont()
{
    juce::Font f(
        juce::Typeface::createSystemTypefaceFor(BinaryData::HackRegular_ttf, (size_t)BinaryData::HackRegular_ttfSize));
    f.setHeight(13.0f);
    return f;
}

// The panel's background alone, 608x408.
inline juce::Image helpBackground()
{
    juce::Image image(juce::Image::ARGB, 608, 408, true);
    juce::Graphics g(image);
    juce::Drawable::createFromImageData(BinaryData::help_back_png, (size_t)BinaryData::help_back_pngSize)
        ->draw(g, 1.0f);
    return image;
}

// `image` with the SVG `svg` drawn over it, its origin at `origin`.
inline juce::Image withSvg(juce::Image image, const char* svg, int svgSize, juce::Point<float> origin,
                           float opacity = 1.0f)
{
    image = image.createCopy();
    juce::Graphics g(image);
    juce::Drawable::createFromImageData(svg, (size_t)svgSize)
        ->draw(g, opacity, juce::AffineTransform::translation(origin.x, origin.y));
    return image;
}

constexpr juce::Point<float> kRowDiagramOrigin{414.0f, 148.0f};
constexpr juce::Point<float> kSelfCareDiagramOrigin{407.0f, 124.0f};

// The "FIG." side of the panel, where only the background and diagrams are drawn.
const juce::Rectangle<int> kDiagramArea{400, 0, 208, 408};

// Paints and ticks as the panel's timer and the repaints it asks for would,
// until the timer snaps the fade; returns the number of paints, -1 if none.
inline int paintUntilSnapped(HelpPanel& panel, int limit = 500)
{
    for (int n = 1; n <= limit; ++n)
    {
        paintComponent(panel);
        panel.timerCallback();
        if (panel.getSelfCareFade().snapNext)
            return n;
    }
    return -1;
}

// A self-care fade-in run to its end, and the one paint its snap asks for.
inline void settleOnSelfCare(HelpPanel& panel, int row)
{
    panel.setParam(row);
    ASSERT_GT(paintUntilSnapped(panel), 0);
    paintComponent(panel);
}

struct HelpPanelTest : ::testing::Test
{
    HelpPanel panel;

    void SetUp() override
    {
        applyLayout(panel, defaultLayout());
        panel.setVisible(true);
    }

    juce::Rectangle<int> box(const char* id) { return childWithID(panel, id)->getBounds(); }

    juce::Image paint() { return paintComponent(panel); }

    void paint(int times)
    {
        for (int i = 0; i < times; ++i)
            paintComponent(panel);
    }

    int paintUntilSnapped() { return editor_test::paintUntilSnapped(panel); }
};
} // namespace editor_test
