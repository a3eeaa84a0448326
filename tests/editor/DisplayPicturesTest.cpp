// Pictures of the readouts and the tank on the window's background, at a few
// values, saved into the build tree for a person to look at.

#include "ComponentImage.h"
#include "ResourceImage.h"

#include "editor/GlitchNumber.h"
#include "editor/QualtyReadout.h"
#include "editor/Tank.h"

#include <VarnokBinaryData.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Background pixels kept on each side of the component. The area is then clipped to the background
// image, so at an edge the margin shrinks.
constexpr int kMargin = 6;
// Each source pixel becomes a 3 by 3 block. An unclipped Qualty Readout area, 86 + 12 by 33 + 12 =
// 98 by 45, is saved at 294 by 135.
constexpr int kZoom = 3;

// Parses the embedded layout JSON on every call and reads only the entry's bounds. at() throws on
// a missing key, so a wrong key fails the test instead of giving an empty rectangle.
juce::Rectangle<int> layoutBounds(const std::string& key)
{
    const auto layout =
        nlohmann::json::parse(std::string(BinaryData::layout_json, static_cast<size_t>(BinaryData::layout_jsonSize)));
    const auto& b = layout.at("Components").at(key).at("bounds");
    return {b.at("x").get<int>(), b.at("y").get<int>(), b.at("w").get<int>(), b.at("h").get<int>()};
}

// The component painted over the background where the layout puts it, with
// a little of the surroundings, enlarged without smoothing.
juce::Image onBackground(juce::Component& component, const std::string& key)
{
    const auto background = editor_test::resourceImage("background.png");
    const auto bounds = layoutBounds(key);
    // The component is painted on its own, outside any window, so it takes its size from the
    // layout here.
    component.setSize(bounds.getWidth(), bounds.getHeight());
    const auto area = bounds.expanded(kMargin).getIntersection(background.getBounds());

    juce::Image scene(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g(scene);
        g.drawImageAt(background.getClippedImage(area), 0, 0);
        // The offset of the bounds inside the clipped area; for the readout above it is 96 - 90
        // and 202 - 196, which is 6, 6.
        g.drawImageAt(editor_test::paintComponent(component), bounds.getX() - area.getX(), bounds.getY() - area.getY());
    }
    juce::Image zoomed(juce::Image::ARGB, scene.getWidth() * kZoom, scene.getHeight() * kZoom, true);
    juce::Graphics g(zoomed);
    // Low quality is nearest-neighbour sampling, which keeps pixel edges sharp where smoother
    // resampling would blur them.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(scene, juce::AffineTransform::scale(static_cast<float>(kZoom)));
    return zoomed;
}

struct Picture
{
    const char* name;
    const char* key;
    std::function<std::unique_ptr<juce::Component>()> make;
};

std::unique_ptr<juce::Component> glitchNumber(int index, float value)
{
    auto readout = std::make_unique<GlitchNumber>(index);
    readout->setValue(value);
    return readout;
}

std::unique_ptr<juce::Component> qualtyReadout(float value)
{
    auto readout = std::make_unique<QualtyReadout>();
    readout->setValue(value);
    return readout;
}

// `ticks` ticks that all move every control, ending on `value`.
std::unique_ptr<juce::Component> tank(float value, int ticks)
{
    auto panel = std::make_unique<Tank>();
    // Ticks 1 to ticks - 1 feed 0.01, 0.02 and so on, and the last feeds value: for 7 ticks that
    // is 0.01 to 0.06, then 0.5. With 0 ticks, setValues is never called.
    for (int t = 1; t <= ticks; ++t)
    {
        const float v = t == ticks ? value : 0.01f * static_cast<float>(t);
        panel->setValues(v, v, v, v, v);
    }
    return panel;
}
} // namespace

TEST(DisplayPictures, SavesEachDisplayOnTheBackground)
{
    const Picture pictures[]{
        {"glitch_length_0010", "Glitch Length Readout", [] { return glitchNumber(0, 10.0f); }},
        {"glitch_length_012C", "Glitch Length Readout", [] { return glitchNumber(0, 300.0f); }},
        {"glitch_prob_0064", "Glitch Prob Readout", [] { return glitchNumber(1, 100.0f); }},
        {"glitch_center_2710", "Glitch Center Readout", [] { return glitchNumber(2, 10000.0f); }},
        {"glitch_width_4E20", "Glitch Width Readout", [] { return glitchNumber(3, 20000.0f); }},
        {"glitch_width_ABCD", "Glitch Width Readout", [] { return glitchNumber(3, 43981.0f); }},
        {"qualty_0", "Qualty Readout", [] { return qualtyReadout(0.0f); }},
        {"qualty_0.5", "Qualty Readout", [] { return qualtyReadout(0.5f); }},
        {"qualty_1", "Qualty Readout", [] { return qualtyReadout(1.0f); }},
        {"tank_0", "Tank", [] { return tank(0.0f, 0); }},
        {"tank_0.5_counter_7", "Tank", [] { return tank(0.5f, 7); }},
        {"tank_1_counter_15", "Tank", [] { return tank(1.0f, 15); }},
    };
    // Each picture builds its own component, so no state carries over between pictures; the
    // failure message names the picture whose save failed.
    for (const auto& p : pictures)
    {
        auto component = p.make();
        EXPECT_TRUE(editor_test::savePicture(onBackground(*component, p.key), p.name)) << p.name;
    }
}
