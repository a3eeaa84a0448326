// The editor window as it opens: its 55 children in stacking order with their
// keys, visibility and mouse flags, the switches and help state taken from
// the processor, the build label, and what paint draws.

#include "ComponentImage.h"
#include "EditorFixture.h"
#include "editor/EditorChildTable.h"
#include "editor/HelpControlTable.h"

#include <VarnokBinaryData.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

using editor_test::EditorFixture;

namespace
{
// One expected child of the editor. key is compared with the component ID, visible with
// isVisible(), and takesClicks with the first flag from getInterceptsMouseClicks(), which covers
// the component itself and not its children.
struct ChildRow
{
    juce::String key;
    bool visible; // with every parameter at its default and help mode off
    bool takesClicks;
};

// Builds the expected children in stacking order, where index 0 is the back-most. It holds 37
// fixed rows, then one row per kHelpControlTable entry keyed by its tooltipKey. The test below
// requires 55 children in all, so it passes only while the help table has 18 rows.
std::vector<ChildRow> expectedChildren()
{
    // The order matters: a later row lies in front of the earlier ones. For example, "Glitch
    // Disable Overlay" comes after the four glitch sliders it covers.
    std::vector<ChildRow> rows{
        {"Desync Low Shadow", true, true},
        {"Desync Mid Shadow", true, true},
        {"Desync High Shadow", true, true},
        {"Self Care Shadow", true, true},
        {"Help Button", true, true},
        {"Buy Button", true, true},
        {"Self Care Slider", true, true},
        {"Self Care Style", true, true},
        {"Qualty Enable", true, true},
        {"Desync Low Slider", true, true},
        {"Desync Mid Slider", true, true},
        {"Desync High Slider", true, true},
        {"DLTA Knob", true, true},
        {"Short Knob", true, true},
        {"Qualty Knob", true, true},
        {"Distortion Knob", true, true},
        {"Rate Knob", true, true},
        {"Noise Knob", true, true},
        {"Decode Knob", true, true},
        {"Glitch Maybe Button", true, true},
        {"Glitch Length Slider", false, true},
        {"Glitch Prob Slider", false, true},
        {"Glitch Center Slider", false, true},
        {"Glitch Width Slider", false, true},
        {"Sanity Screen", true, false},
        {"Sanity Text", true, false},
        {"Qualty Readout", true, false},
        {"Qualty Off Overlay", false, false},
        {"Quality Tooltip Ring", false, true},
        {"Tank", true, false},
        {"Glitch Length Readout", false, true},
        {"Glitch Prob Readout", false, true},
        {"Glitch Center Readout", false, true},
        {"Glitch Width Readout", false, true},
        {"Build String", true, false},
        {"Glitch Disable Overlay", true, true},
        {"Help Panel", false, false},
    };
    // The help controls come last, so they sit in front of every other child, hidden and not
    // taking clicks until help mode shows them.
    for (const auto& row : kHelpControlTable)
        rows.push_back({row.tooltipKey, false, false});
    return rows;
}

// A pixel counts as red only when its red channel is above 200 and both green and blue are below
// 60. For example, (255, 0, 0) counts and (220, 80, 80) does not. The paint test uses this to find
// the failure message.
bool isRed(juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60;
}
} // namespace

class EditorWindowTest : public EditorFixture
{
  protected:
    // Searches the processor's parameters in order for a float parameter whose paramID equals id.
    // It returns nullptr when no parameter matches or when the ID belongs to a parameter of
    // another type, so callers assert before using the result.
    juce::AudioParameterFloat* floatParameter(const char* id)
    {
        for (auto* p : processor->getParameters())
            if (auto* f = dynamic_cast<juce::AudioParameterFloat*>(p); f != nullptr && f->paramID == id)
                return f;
        return nullptr;
    }

    // The layout document as committed, read from the source tree.
    static nlohmann::json committedLayout()
    {
        // The file is read from the resource directory, not from the editor's own copy, so the
        // tests compare the editor against the document as committed.
        const auto text = juce::File(VARNOK_RESOURCE_DIR).getChildFile("layout.json").loadFileAsString();
        // nlohmann::json::parse throws on malformed text, which fails the calling test instead of
        // returning an empty document.
        return nlohmann::json::parse(text.toStdString());
    }
};

TEST_F(EditorWindowTest, ChildrenInStackingOrderWithKeysVisibilityAndMouseFlags)
{
    open();
    // 608 by 773 is the window size that the paint tests' rectangles below are built from.
    EXPECT_EQ(editor->getWidth(), 608);
    EXPECT_EQ(editor->getHeight(), 773);
    const auto rows = expectedChildren();
    // The expected list is checked on its own first, so a wrong help table is reported apart from
    // a wrong editor.
    ASSERT_EQ(rows.size(), 55u);
    ASSERT_EQ(editor->getNumChildComponents(), 55);
    for (int i = 0; i < 55; ++i)
    {
        auto* c = editor->getChildComponent(i);
        const auto& row = rows[size_t(i)];
        // The key is traced because every check in this loop fails at an index, and the trace says
        // which child it was.
        SCOPED_TRACE(row.key);
        EXPECT_EQ(c->getComponentID(), row.key);
        EXPECT_EQ(c->isVisible(), row.visible);
        bool self = false, children = false;
        c->getInterceptsMouseClicks(self, children);
        // Only the component's own flag is compared. Whether clicks reach its children is not part
        // of the table.
        EXPECT_EQ(self, row.takesClicks);
        // Bounds come from the editor's parsed layout for the same key, so this checks placement
        // by key rather than by fixed numbers.
        EXPECT_EQ(c->getBounds(), editor->getLayout().placementOf(row.key.toStdString()).bounds);
    }
    EXPECT_EQ(child<TextureSlider>("Rate Knob").imageOffset, juce::Point<int>(0, 10));
    EXPECT_EQ(child<TextureSlider>("Decode Knob").imageOffset, juce::Point<int>(4, 0));
    // One rectangle is pinned to literal numbers, so a layout that agrees with itself but has
    // moved still fails.
    EXPECT_EQ(child("Qualty Knob").getBounds(), juce::Rectangle<int>(94, 95, 93, 89));
    // The "Text Box" rectangle is relative to the Help Panel, its parent.
    EXPECT_EQ(child("Help Panel").findChildWithID("Text Box")->getBounds(), juce::Rectangle<int>(10, 233, 373, 140));
    EXPECT_EQ(editor->getLayout().statusMessage, "");
}

// The window's fifteen sliders against the facts they must have, typed here
// once; their film strips against the committed files and the layout
// document's rectangles.
TEST_F(EditorWindowTest, SlidersAreBoundAndDrawnAsSpecified)
{
    struct Row
    {
        const char* key;
        const char* parameterId;
        float doubleClick;
        float interval;
        juce::Slider::SliderStyle style;
        const char* filmstripFile;
        int frames;
        double skew;
        int thumbWidth;        // 0: the frame's width
        const char* shadowKey; // the shadow that follows it, if any
    };
    using S = juce::Slider;
    // Short aliases keep each row of the table on one line.
    constexpr auto V = S::LinearVertical;
    constexpr auto K = S::RotaryVerticalDrag;
    constexpr auto H = S::LinearHorizontal;
    // clang-format off
    const Row rows[] = {
        // key                    parameter             click    step   style  film strip                                      frames skew     thumb shadow
        {"Self Care Slider",     "Self Care",          100.0f,  0.1f,  V, "sanity_slider_handle.png",                      1,  1.0,     0, "Self Care Shadow"},
        {"Desync Low Slider",    "desync phase low",   0.0f,    0.1f,  V, "Lslider.png",                                   1,  1.0,     0, "Desync Low Shadow"},
        {"Desync Mid Slider",    "desync phase mid",   0.0f,    0.1f,  V, "Mslider.png",                                   1,  1.0,     0, "Desync Mid Shadow"},
        {"Desync High Slider",   "desync phase high",  0.0f,    0.1f,  V, "Hslider.png",                                   1,  1.0,     0, "Desync High Shadow"},
        {"DLTA Knob",            "DLTA",               15.26f,  0.01f, K, "delay_filmstrip.png",                           91, 1.0,     0, nullptr},
        {"Short Knob",           "SHORT",              0.0f,    0.01f, K, "feedback_filmstrip.png",                        91, 1.0,     0, nullptr},
        {"Qualty Knob",          "Tape Quality",       75.0f,   0.01f, K, "qualty_filmstrip.png",                          91, 1.0,     0, nullptr},
        {"Distortion Knob",      "Tape Distortion",    4.53f,   0.01f, K, "distortion_filmstrip.png",                      91, 1.0,     0, nullptr},
        {"Rate Knob",            "Motor",              0.2f,    0.01f, K, "wow_filmstrip.png",                             91, 1.0,     0, nullptr},
        {"Noise Knob",           "Noise",              -38.0f,  0.01f, K, "noise_filmstrip.png",                           91, 1.0,     0, nullptr},
        {"Decode Knob",          "Decode",             0.0f,    0.01f, K, "decode_filmstrip.png",                          91, 1.0,     0, nullptr},
        {"Glitch Length Slider", "Glitch Length",      185.0f,  0.1f,  H, "lngth-slider_filmstrip_97frm_122x16frame.png",  97, 1.0,     25, nullptr},
        {"Glitch Prob Slider",   "Glitch Reset Prob",  10.0f,   0.1f,  H, "prob-slider_filmstrip_97frm_122x16frame.png",   97, 1.0,     25, nullptr},
        {"Glitch Center Slider", "Glitch Center",      1200.0f, 0.1f,  H, "cntr-slider_filmstrip_97frm_122x16frame.png",   97, 0.29510, 25, nullptr},
        {"Glitch Width Slider",  "Glitch Width",       3000.0f, 0.1f,  H, "spwid-slider_filmstrip_97frm_122x16frame.png",  97, 0.49973, 25, nullptr},
    };
    // clang-format on
    const char* const shadowKeys[] = {"Desync Low Shadow", "Desync Mid Shadow", "Desync High Shadow",
                                      "Self Care Shadow"};
    const auto layout = committedLayout();
    open();
    int slidersFound = 0;
    // Counts every TextureSlider among the children, so a slider missing from the table below
    // fails here.
    for (int i = 0; i < editor->getNumChildComponents(); ++i)
        slidersFound += dynamic_cast<TextureSlider*>(editor->getChildComponent(i)) != nullptr ? 1 : 0;
    EXPECT_EQ(slidersFound, int(std::size(rows)));

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        auto& slider = child<TextureSlider>(row.key);
        auto* parameter = floatParameter(row.parameterId);
        // An ASSERT inside the loop ends the whole test, so the rows after a failing one go
        // unchecked.
        ASSERT_NE(parameter, nullptr);

        // EXPECT_FLOAT_EQ allows a few units of rounding, which the table's decimal literals need.
        EXPECT_FLOAT_EQ(float(slider.getDoubleClickReturnValue()), row.doubleClick);
        EXPECT_EQ(slider.getInterval(), double(row.interval));
        EXPECT_EQ(slider.getSliderStyle(), row.style);
        EXPECT_EQ(slider.getMinimum(), double(parameter->range.start));
        EXPECT_EQ(slider.getMaximum(), double(parameter->range.end));
        // The tolerance of 1e-5 matches the five decimals to which the table's skews are written.
        EXPECT_NEAR(slider.getSkewFactor(), row.skew, 1e-5);
        // dynamic_cast accepts LookAndFeel_Quillon or any subclass of it.
        EXPECT_NE(dynamic_cast<LookAndFeel_Quillon*>(&slider.getLookAndFeel()), nullptr);

        // The strip is the committed picture, cut into whole frames of the
        // size the layout gives the control (a fader's thumb spans its width).
        const auto file = juce::File(VARNOK_RESOURCE_DIR).getChildFile(row.filmstripFile);
        const auto committed = juce::ImageFileFormat::loadFrom(file);
        // loadFrom gives an invalid image when the file is missing or unreadable, so this stops
        // before the size comparison.
        ASSERT_TRUE(committed.isValid()) << row.filmstripFile;
        const auto& strip = slider.getFilmstrip();
        ASSERT_EQ(strip.getBounds(), committed.getBounds());
        EXPECT_EQ(editor_test::maxPixelDifference(strip, strip.getBounds(), committed), 0);
        EXPECT_EQ(slider.getNumFrames(), row.frames);
        // Frames are stacked vertically and must divide the strip exactly, with no partial frame
        // left over.
        EXPECT_EQ(slider.getFrameHeight() * row.frames, strip.getHeight());
        // Read from the committed document rather than the editor's layout, so the strip is held
        // to the file's rectangle.
        const auto bounds = layout["Components"][row.key]["bounds"];
        EXPECT_EQ(slider.getFrameWidth(), bounds["w"].get<int>());
        // A vertical fader's frame is only its thumb, so its height differs from the control's.
        // The other styles draw the whole control per frame.
        if (row.style != V)
        {
            EXPECT_EQ(slider.getFrameHeight(), bounds["h"].get<int>());
        }
        // A table value of 0 means the thumb is as wide as a frame. The glitch sliders use a
        // 25-pixel thumb instead.
        EXPECT_EQ(slider.thumbWidth, row.thumbWidth > 0 ? row.thumbWidth : slider.getFrameWidth());

        // Bound to its parameter: the slider follows it at the next poll.
        const float original = parameter->get();
        // The point three quarters along the range, in plain units. For example, a range of 0 to
        // 100 gives 75. Skew changes where that value is drawn, not the value itself.
        const float plain = parameter->range.start + 0.75f * (parameter->range.end - parameter->range.start);
        setValue(parameter, plain);
        // Calling the poll directly makes the update happen now instead of waiting on a timer.
        slider.timerCallback();
        // The slider snaps to its interval, so agreement is allowed within one step, for example
        // 0.01 on a knob.
        EXPECT_NEAR(slider.getValue(), double(parameter->get()), double(row.interval));
        EXPECT_GT(slider.getValue(), double(parameter->range.start));

        // Its own shadow, and no other, moves with it.
        std::vector<juce::Image> before;
        for (const char* key : shadowKeys)
            before.push_back(editor_test::paintComponent(child(key)));
        setValue(parameter, parameter->range.end);
        slider.timerCallback();
        // The slider ends at the range start, which differs from the three-quarter point painted
        // before, so a shadow that follows it must repaint differently.
        setValue(parameter, parameter->range.start);
        slider.timerCallback();
        for (size_t s = 0; s < std::size(shadowKeys); ++s)
        {
            // True only for the row's own shadow. Knobs and glitch sliders have no shadow, so all
            // four shadows must stay unchanged for them.
            const bool follows = row.shadowKey != nullptr && std::string(row.shadowKey) == shadowKeys[s];
            const auto after = editor_test::paintComponent(child(shadowKeys[s]));
            EXPECT_EQ(editor_test::maxPixelDifference(after, after.getBounds(), before[s]) > 0, follows)
                << shadowKeys[s];
        }
        setValue(parameter, original);
        slider.timerCallback();
    }
    // Every double-click value is its parameter's default but the Short knob's.
    for (const auto& row : rows)
        if (std::string(row.key) != "Short Knob")
        {
            EXPECT_FLOAT_EQ(row.doubleClick, floatParameter(row.parameterId)->get()) << row.key;
        }
    // Short's double-click value is 0 while its parameter starts at 1.0. This is the one row
    // excluded above.
    EXPECT_FLOAT_EQ(processor->shortAmount->get(), 1.0f);
}

// The editor's child table names only components that the committed layout
// document places.
TEST_F(EditorWindowTest, EveryChildOfTheTableHasItsRectangleInTheLayoutDocument)
{
    const auto components = committedLayout()["Components"];
    std::set<std::string> keys;
    for (const auto& row : editorChildRows())
    {
        // set::insert returns false in second for a key already seen, which reports a table row
        // listed twice.
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
        // An ASSERT rather than an EXPECT, because the next line reads the entry and must not do
        // so on a missing key.
        ASSERT_TRUE(components.contains(row.key)) << row.key;
        EXPECT_TRUE(components[row.key].contains("bounds")) << row.key;
    }
}

TEST_F(EditorWindowTest, SwitchesAndHelpStartFromTheProcessor)
{
    struct Case
    {
        int glitch, style, quality;
        bool help;
    };
    // The four cases set each switch both on and off, in different mixes, so no switch's toggle
    // can pass by copying another's.
    for (const Case c : {Case{0, 0, 0, false}, Case{1, 1, 1, true}, Case{1, 0, 1, false}, Case{0, 1, 0, true}})
    {
        SCOPED_TRACE(testing::Message() << c.glitch << c.style << c.quality << c.help);
        setIndex(processor->glitchEnable, c.glitch);
        setIndex(processor->selfCareStyle, c.style);
        setIndex(processor->qualityEnable, c.quality);
        processor->helpVisible = c.help;
        // The state is set before each editor opens, so these checks see what the constructor
        // read.
        open();
        const bool glitchOn = c.glitch == 1;
        EXPECT_EQ(child<juce::Button>("Glitch Maybe Button").getToggleState(), glitchOn);
        // Self Care Style is inverted: its button is on when the style index is 0.
        EXPECT_EQ(child<juce::Button>("Self Care Style").getToggleState(), c.style == 0);
        EXPECT_EQ(child<juce::Button>("Qualty Enable").getToggleState(), c.quality == 1);
        EXPECT_EQ(child<juce::Button>("Help Button").getToggleState(), c.help);
        for (const char* key :
             {"Glitch Length Slider", "Glitch Prob Slider", "Glitch Center Slider", "Glitch Width Slider",
              "Glitch Length Readout", "Glitch Prob Readout", "Glitch Center Readout", "Glitch Width Readout"})
            EXPECT_EQ(child(key).isVisible(), glitchOn) << key;
        // The overlay is shown exactly when the eight glitch controls above are hidden.
        EXPECT_EQ(child("Glitch Disable Overlay").isVisible(), !glitchOn);

        // Added hidden: the first tick shows what the state asks for.
        EXPECT_FALSE(child("Qualty Off Overlay").isVisible());
        EXPECT_FALSE(child("Help Panel").isVisible());
        tick();
        EXPECT_EQ(child("Qualty Off Overlay").isVisible(), c.quality == 1);
        EXPECT_EQ(child("Help Panel").isVisible(), c.help);
        EXPECT_EQ(processor->helpVisible, c.help); // the constructor wrote nothing back
    }
}

TEST_F(EditorWindowTest, BuildLabelNamesTheFormat)
{
    using P = juce::AudioProcessor;
    // VST, VST3, both AudioUnit kinds and AAX add a format name. Every other wrapper gives the
    // version followed by a bare trailing space.
    const std::pair<P::WrapperType, const char*> cases[] = {
        {P::wrapperType_VST, "v1.03.288 VST"},      {P::wrapperType_VST3, "v1.03.288 VST3"},
        {P::wrapperType_AudioUnit, "v1.03.288 AU"}, {P::wrapperType_AudioUnitv3, "v1.03.288 AU"},
        {P::wrapperType_AAX, "v1.03.288 AAX"},      {P::wrapperType_Standalone, "v1.03.288 "},
        {P::wrapperType_Undefined, "v1.03.288 "},   {P::wrapperType_LV2, "v1.03.288 "},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(SpoolieAudioProcessorEditor::buildLabelText(type), text) << text;

    open();
    auto& label = child<juce::Label>("Build String");
    EXPECT_EQ(label.getName(), "Build String");
    // The label is checked against whatever format the test processor reports, not against a fixed
    // string.
    EXPECT_EQ(label.getText(), SpoolieAudioProcessorEditor::buildLabelText(processor->wrapperType));
    EXPECT_EQ(label.getJustificationType(), juce::Justification(juce::Justification::right));
    EXPECT_FLOAT_EQ(label.getFont().getHeight(), 10.0f);
    EXPECT_EQ(label.getFont().getTypefaceName(), "arial");
    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xffffffff));
}

TEST_F(EditorWindowTest, PaintsTheBackgroundAndTheFailureMessageOnlyWhenThereIsOne)
{
    open();
    child("Sanity Text").setVisible(false); // its hidden characters are new glyphs on every paint
    const auto background = juce::ImageCache::getFromMemory(BinaryData::background_png, BinaryData::background_pngSize);
    auto picture = editor_test::paintComponent(*editor);
    // The top-left corner lies under no child: it is the background picture.
    EXPECT_LE(editor_test::maxPixelDifference(picture, {0, 0, 60, 30}, background), 1);

    // Malformed text makes the editor fall back and record a status message, which paint then
    // draws.
    editor->parseLayout("{ not a layout");
    EXPECT_EQ(editor->getLayout().statusMessage, "Failed to load file, reset");
    const auto failed = editor_test::paintComponent(*editor);
    int red = 0;
    const juce::Image::BitmapData pixels(failed, juce::Image::BitmapData::readOnly);
    // Scans the top-left 320 by 60 pixels. Every red pixel must lie left of x = 300 and between
    // rows 11 and 39, and more than 20 must be found.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 320; ++x)
            if (isRed(pixels.getPixelColour(x, y)))
            {
                ++red;
                EXPECT_LT(x, 300);
                EXPECT_TRUE(y > 10 && y < 40) << y; // vertically centred in 50 pixels
            }
    EXPECT_GT(red, 20);
    editor_test::savePicture(picture, "editor_default");
    editor_test::savePicture(failed, "editor_layout_failed");
    // Everything outside the message's box is as before.
    EXPECT_EQ(editor_test::maxPixelDifference(failed, {0, 50, 608, 723}, picture, {0, 50}), 0);
    EXPECT_EQ(editor_test::maxPixelDifference(failed, {300, 0, 308, 50}, picture, {300, 0}), 0);

    // Re-parsing the default document must clear the message and restore the default picture
    // exactly.
    editor->parseLayout(EditorLayout::defaultDocument());
    EXPECT_EQ(editor_test::maxPixelDifference(editor_test::paintComponent(*editor), {0, 0, 608, 773}, picture), 0);
}

TEST_F(EditorWindowTest, ClicksPassThroughDisplaysAndStopAtReadoutsAndOverlays)
{
    // With glitch off, the disable overlay is shown and the glitch readouts are hidden.
    setIndex(processor->glitchEnable, 0);
    open();
    editor->setVisible(true); // only a shown component finds children at a point
    // Points inside each component's rectangle where nothing else lies.
    const std::pair<const char*, juce::Point<int>> passThrough[] = {
        {"Sanity Screen", {430, 100}}, {"Sanity Text", {380, 240}},  {"Qualty Readout", {170, 230}},
        {"Tank", {200, 500}},          {"Build String", {300, 757}},
    };
    for (const auto& [key, p] : passThrough)
    {
        ASSERT_TRUE(child(key).getBounds().contains(p)) << key;
        // The point lies inside the display's bounds, yet the hit is the editor itself, so the
        // display lets clicks pass through.
        EXPECT_EQ(editor->getComponentAt(p), editor.get()) << key;
    }
    EXPECT_EQ(editor->getComponentAt(juce::Point<int>(450, 360)), &child("Glitch Disable Overlay"));
    // Unlike the displays, a shadow takes clicks, so the point stops at it.
    EXPECT_EQ(editor->getComponentAt(juce::Point<int>(100, 415)), &child("Desync Low Shadow"));

    setIndex(processor->glitchEnable, 1);
    tick();
    // After glitch is switched on and a tick runs, the readout is shown and catches clicks where
    // the overlay did before.
    EXPECT_EQ(editor->getComponentAt(juce::Point<int>(540, 325)), &child("Glitch Length Readout"));
}

TEST_F(EditorWindowTest, EveryOpenedEditorIsBuiltAfreshAndGoesWithoutLeaks)
{
    // Five rounds, so an editor that lingers or is reused across opens shows up as a mismatch.
    for (int i = 0; i < 5; ++i)
    {
        open();
        tick();
        // The processor must report the editor just opened as its active one.
        ASSERT_EQ(processor->getActiveEditor(), editor.get());
        close();
        // After close, the processor holds no active editor.
        EXPECT_EQ(processor->getActiveEditor(), nullptr);
    }
}
