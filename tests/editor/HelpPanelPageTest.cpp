// The pages of the help panel: the title of the row in its box (with an
// ellipsis when too long), the row's help text wrapped at the text box's
// width and running on below it, the row's diagram, and the texts that a
// layout reload hands over.

#include "HelpPanelFixture.h"
#include "InkMeasure.h"

#include "resources/ResourceTables.h"

using editor_test::HelpPanelTest;

TEST_F(HelpPanelTest, StartsOnRowZeroWithThePlaceholderAndTheFadeAtRest)
{
    HelpPanel fresh;
    EXPECT_EQ(fresh.getRow(), 0);
    EXPECT_GT(fresh.getText().length(), 700);
    EXPECT_EQ(fresh.getSelfCareRow(), 16);

    const auto& fade = fresh.getSelfCareFade();
    EXPECT_EQ(fade.current, 0.0f);
    EXPECT_EQ(fade.target, 0.0f);
    EXPECT_EQ(fade.coeff, 0.054040533f);
    EXPECT_TRUE(fade.snapNext);

    EXPECT_TRUE(fresh.isTimerRunning());
    EXPECT_EQ(fresh.getTimerInterval(), 16);

    // The two boxes only carry bounds from the layout: hidden, name box first.
    ASSERT_EQ(fresh.getNumChildComponents(), 2);
    EXPECT_EQ(fresh.getChildComponent(0)->getComponentID(), "Param Name Box");
    EXPECT_EQ(fresh.getChildComponent(1)->getComponentID(), "Text Box");
    EXPECT_FALSE(fresh.getChildComponent(0)->isVisible());
    EXPECT_FALSE(fresh.getChildComponent(1)->isVisible());
}

struct TitleCase
{
    int row;
    const char* title;
};

TEST_F(HelpPanelTest, ShowsTheTitleOfTheRowInTheNameBox)
{
    const std::vector<TitleCase> cases{
        {4, "Device / Cassette / Noise -"},
        {9, "Device / Desync / Delta -"},
        {12, "Parasite / Data / Glitch / Reset_Probability -"},
        {17, "Parasite / Consciousness.bat / Self-Care Style -"},
        {18, "VARNOK H.A.L.P. Interface -"},
        {0, "Device / Cassette / Quality -"},
    };
    const auto background = editor_test::helpBackground();
    const auto nameBox = box("Param Name Box");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        panel.setParam(c.row);
        const auto drawn = paint();

        auto expected = background.createCopy();
        {
            juce::Graphics g(expected);
            g.setColour(juce::Colours::white);
            g.setFont(editor_test::helpFont());
            g.drawText(c.title, nameBox.toFloat(), juce::Justification::centredLeft, true);
        }
        const auto around = nameBox.expanded(6, 4);
        EXPECT_EQ(editor_test::maxPixelDifference(drawn, around, expected, around.getPosition()), 0);
    }
}

TEST_F(HelpPanelTest, EndsATitleTooLongForItsBoxInAnEllipsis)
{
    auto* nameBox = editor_test::childWithID(panel, "Param Name Box");
    nameBox->setBounds(nameBox->getBounds().withWidth(150));
    panel.setParam(12);
    const auto mask =
        editor_test::inkMask(paint(), editor_test::helpBackground(), nameBox->getBounds().expanded(40, 3));

    EXPECT_LE(mask.bounds().getRight(), nameBox->getRight() + 1);
    const auto runs = mask.columnRuns();
    ASSERT_GE(runs.size(), 5u);
    const auto n = runs.size();
    for (size_t i = n - 3; i < n; ++i)
    {
        EXPECT_TRUE(editor_test::looksLikeDot(runs[i])) << runs[i].toString();
        EXPECT_NEAR(runs[i].getBottom(), runs[n - 1].getBottom(), 1); // on one baseline
    }
    EXPECT_FALSE(editor_test::looksLikeDot(runs[n - 4]));

    // The full title fits the layout's own box and ends in its dash, not in dots.
    nameBox->setBounds(nameBox->getBounds().withWidth(383));
    const auto full = editor_test::inkMask(paint(), editor_test::helpBackground(), nameBox->getBounds()).columnRuns();
    ASSERT_GE(full.size(), 2u);
    EXPECT_FALSE(editor_test::looksLikeDot(full.back()));
}

struct WrapCase
{
    int textBoxWidth;
};

TEST_F(HelpPanelTest, WrapsALongTextAtTheBoxWidthAndRunsOnBelowTheBox)
{
    juce::String longText;
    for (int i = 0; i < 40; ++i)
        longText << "my tape is old and my motor wavers ";

    for (const WrapCase c : {WrapCase{373}, WrapCase{200}})
    {
        SCOPED_TRACE(c.textBoxWidth);
        HelpPanel withText, without;
        for (auto* p : {&withText, &without})
        {
            editor_test::applyLayout(*p, editor_test::defaultLayout());
            auto* textBox = editor_test::childWithID(*p, "Text Box");
            textBox->setBounds(textBox->getBounds().withWidth(c.textBoxWidth));
        }
        withText.setHelpText(5, longText.toStdString());
        withText.setParam(5);
        without.setHelpText(5, "");
        without.setParam(5);

        const auto textBox = editor_test::childWithID(withText, "Text Box")->getBounds();
        const auto mask = editor_test::inkMask(editor_test::paintComponent(withText),
                                               editor_test::paintComponent(without), withText.getLocalBounds());
        const auto ink = mask.bounds();
        ASSERT_FALSE(ink.isEmpty());

        // Wrapped: every line starts at the box's left edge and ends inside its
        // width, and the lines come close to that width.
        EXPECT_GE(ink.getX(), textBox.getX());
        EXPECT_LE(ink.getRight(), textBox.getRight() + 1);
        EXPECT_GT(ink.getRight(), textBox.getRight() - 20);

        // The first baseline is the box's top, so the first line's letters
        // stand above it.
        EXPECT_LT(ink.getY(), textBox.getY());
        EXPECT_GT(ink.getY(), textBox.getY() - 13);

        // Nothing holds the text in the box: it runs on to the panel's edge.
        EXPECT_GT(mask.count({textBox.getX(), textBox.getBottom(), textBox.getWidth(), withText.getHeight()}), 50);
        EXPECT_GT(ink.getBottom(), withText.getHeight() - 16); // within a line of the edge
    }
}

TEST_F(HelpPanelTest, KeepsThePageOnShowUntilAnotherIsChosenAndThisOneAgain)
{
    panel.setHelpText(5, "first words");
    panel.setParam(5);
    EXPECT_EQ(panel.getText(), "first words");

    // A layout reload hands over new texts; the page on show keeps its own.
    panel.setHelpText(5, "second words");
    EXPECT_EQ(panel.getText(), "first words");
    panel.setParam(5);
    EXPECT_EQ(panel.getText(), "first words");

    panel.setParam(6);
    panel.setParam(5);
    EXPECT_EQ(panel.getText(), "second words");
}

TEST_F(HelpPanelTest, FirstChoiceOfRowZeroReplacesThePlaceholder)
{
    HelpPanel fresh;
    fresh.setVisible(true);
    fresh.setHelpText(0, "quality words");
    auto& probe = editor_test::RepaintCounter::attach(fresh);
    fresh.setParam(0);
    EXPECT_EQ(fresh.getText(), "quality words");
    EXPECT_EQ(probe.wholeCount(), 1);

    // From then on row 0 is the page on show like any other.
    fresh.setHelpText(0, "newer words");
    fresh.setParam(0);
    EXPECT_EQ(fresh.getText(), "quality words");
    EXPECT_EQ(probe.wholeCount(), 1);
}

TEST_F(HelpPanelTest, ReadsHelpTextsAsUtf8)
{
    panel.setHelpText(9, "15.3 \xce\x94, \xe2\x89\xa4 and \xc3\xbc");
    panel.setParam(9);
    EXPECT_EQ(panel.getText(), juce::String(L"15.3 \u0394, \u2264 and \u00fc"));
}

TEST_F(HelpPanelTest, ShowsAnEmptyPageForARowWithoutText)
{
    HelpPanel bare;
    bare.setParam(7);
    EXPECT_TRUE(bare.getText().isEmpty());
    bare.setParam(18);
    EXPECT_TRUE(bare.getText().isEmpty());
}

TEST_F(HelpPanelTest, IgnoresARowOutsideTheTable)
{
    panel.setParam(4);
    const auto text = panel.getText();
    for (int r : {-1, 19, 1000})
    {
#if JUCE_DEBUG
        (void)r; // asserts in a debug build
#else
        panel.setParam(r);
        EXPECT_EQ(panel.getRow(), 4);
        EXPECT_EQ(panel.getText(), text);
        paint();
#endif
    }
}

struct DiagramCase
{
    int row;
    const char* const& svg;
    int svgSize;
};

#define VARNOK_SVG(id) BinaryData::id, BinaryData::id##Size

TEST_F(HelpPanelTest, DrawsTheDiagramOfTheRow)
{
    const std::vector<DiagramCase> cases{
        {0, VARNOK_SVG(sigflow_tapequalty_svg)},
        {1, VARNOK_SVG(sigflow_tapequalty_svg)},
        {2, VARNOK_SVG(sigflow_tapedist_svg)},
        {3, VARNOK_SVG(sigflow_imdist_svg)},
        {4, VARNOK_SVG(sigflow_noise_svg)},
        {5, VARNOK_SVG(sigflow_bandL_svg)},
        {6, VARNOK_SVG(sigflow_bandM_svg)},
        {7, VARNOK_SVG(sigflow_bandH_svg)},
        {8, VARNOK_SVG(sigflow_wowrate_svg)},
        {9, VARNOK_SVG(sigflow_wowdelta_svg)},
        {10, VARNOK_SVG(sigflow_glitchsize_svg)},
        {11, VARNOK_SVG(sigflow_glitchsize_svg)},
        {12, VARNOK_SVG(sigflow_glitchprob_svg)},
        {13, VARNOK_SVG(sigflow_glitchcenterandwidth_svg)},
        {14, VARNOK_SVG(sigflow_glitchcenterandwidth_svg)},
        {15, VARNOK_SVG(sigflow_decode_svg)},
        {18, VARNOK_SVG(sigflow_none_svg)},
    };
    const auto background = editor_test::helpBackground();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        panel.setParam(c.row);
        const auto expected = editor_test::withSvg(background, c.svg, c.svgSize, editor_test::kRowDiagramOrigin);
        EXPECT_EQ(editor_test::maxPixelDifference(paint(), editor_test::kDiagramArea, expected,
                                                  editor_test::kDiagramArea.getPosition()),
                  0);
    }
}

TEST_F(HelpPanelTest, DrawsASelfCareDiagramOverTheEmptyOne)
{
    struct Case
    {
        int row;
        const char* const& svg;
        int svgSize;
    };
    for (const Case c : {Case{16, VARNOK_SVG(sigflow_selfcare_svg)}, Case{17, VARNOK_SVG(sigflow_selfcare_style_svg)}})
    {
        SCOPED_TRACE(c.row);
        const auto none = editor_test::withSvg(editor_test::helpBackground(), VARNOK_SVG(sigflow_none_svg),
                                               editor_test::kRowDiagramOrigin);
        const auto full = editor_test::withSvg(none, c.svg, c.svgSize, editor_test::kSelfCareDiagramOrigin);

        // Part-way: neither the empty diagram nor the full one...
        panel.setParam(c.row);
        paint(11);
        const auto mid = paint();
        EXPECT_GT(editor_test::maxPixelDifference(mid, editor_test::kDiagramArea, none,
                                                  editor_test::kDiagramArea.getPosition()),
                  40);
        EXPECT_GT(editor_test::maxPixelDifference(mid, editor_test::kDiagramArea, full,
                                                  editor_test::kDiagramArea.getPosition()),
                  40);
        // ...but the self-care diagram at the opacity this paint stepped to
        // (to within a level: the fade composites a picture of the diagram).
        const auto atFade = editor_test::withSvg(none, c.svg, c.svgSize, editor_test::kSelfCareDiagramOrigin,
                                                 panel.getSelfCareFade().current);
        EXPECT_LE(editor_test::maxPixelDifference(mid, editor_test::kDiagramArea, atFade,
                                                  editor_test::kDiagramArea.getPosition()),
                  1);

        // Arrived: exactly the full diagram over the empty one.
        ASSERT_GT(paintUntilSnapped(), 0);
        EXPECT_EQ(editor_test::maxPixelDifference(paint(), editor_test::kDiagramArea, full,
                                                  editor_test::kDiagramArea.getPosition()),
                  0);
    }
}

TEST_F(HelpPanelTest, PicturesForALook)
{
    HelpPanel placeholder;
    editor_test::applyLayout(placeholder, editor_test::defaultLayout());
    EXPECT_TRUE(editor_test::savePicture(editor_test::paintComponent(placeholder), "help_panel_placeholder"));

    panel.setParam(18);
    EXPECT_TRUE(editor_test::savePicture(paint(), "help_panel_default"));
    panel.setParam(0);
    EXPECT_TRUE(editor_test::savePicture(paint(), "help_panel_quality_knob"));
    panel.setParam(4);
    EXPECT_TRUE(editor_test::savePicture(paint(), "help_panel_noise_knob"));

    panel.setParam(16);
    paint(11);
    EXPECT_TRUE(editor_test::savePicture(paint(), "help_panel_self_care_fading_in"));
    paintUntilSnapped();
    EXPECT_TRUE(editor_test::savePicture(paint(), "help_panel_self_care"));
    panel.setParam(17);
    paint(11);
    EXPECT_TRUE(editor_test::savePicture(paint(), "help_panel_self_care_style_fading_in"));
    paintUntilSnapped();
    paint();
    panel.setParam(3);
    paint(11);
    EXPECT_TRUE(editor_test::savePicture(paint(), "help_panel_short_knob_self_care_fading_out"));
}

// The window repaints parts of the panel (the fading diagram's area, the
// tooltips' boxes); a paint clipped to any part must give there the pixels of
// a whole paint, also at the edges of the title and of a text that runs on
// below its box.
TEST_F(HelpPanelTest, APaintClippedToAnyAreaMatchesAWholePaintThere)
{
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "Wowlath the Wanderer never kept time and was loved for it. ";
    panel.setHelpText(4, longText);
    const auto name = box("Param Name Box");
    const auto text = box("Text Box");
    struct Case
    {
        const char* what;
        juce::Rectangle<int> area;
    };
    const Case cases[] = {
        {"fading diagram", {430, 149, 171, 245}},
        {"text, right edge", {text.getRight() - 2, text.getY() - 20, 6, 180}},
        {"text, left edge", {text.getX() - 3, text.getY() - 15, 5, 170}},
        {"above the text box, where the first line's capitals reach", {text.getX(), text.getY() - 12, 300, 12}},
        {"text run on below its box", {text.getX(), text.getBottom(), 300, 408 - text.getBottom()}},
        {"end of the title", {name.getRight() - 40, name.getY() - 4, 44, 20}},
        {"just above the title's box", {name.getX(), name.getY() - 3, 200, 3}},
        {"just below the title's box", {name.getX(), name.getBottom(), 200, 3}},
        {"a corner", {0, 0, 5, 5}},
    };
    for (const int page : {4, 16, kHelpDefaultRow})
    {
        panel.setParam(page);
        paintUntilSnapped();
        const auto whole = paint();
        for (const auto& c : cases)
        {
            juce::Image part(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
            {
                juce::Graphics g(part);
                g.reduceClipRegion(c.area);
                panel.paintEntireComponent(g, false);
            }
            EXPECT_EQ(editor_test::maxPixelDifference(whole, c.area, part, c.area.getPosition()), 0)
                << c.what << ", page " << page;
        }
    }
}
