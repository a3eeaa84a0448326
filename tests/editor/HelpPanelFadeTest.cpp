// The self-care fade of the help panel: one smoother step per paint, snapped
// by the panel's timer once it is within a tenth of its end, frozen while the
// panel is hidden; and the repaints the panel asks for along the way.

#include "HelpPanelFixture.h"
#include "InkMeasure.h"

using editor_test::HelpPanelTest;

namespace
{
int areaRepaints(const editor_test::RepaintCounter& c)
{
    return c.count() - c.wholeCount();
}
} // namespace

struct FadeCase
{
    const char* name;
    std::vector<int> before; // rows settled on (faded to the end) first
    int to;
    float startCurrent, target;
    int selfCareRow;
    int paintsToSnap;
};

TEST_F(HelpPanelTest, SelfCareFadeRunsFromRowToRow)
{
    const std::vector<FadeCase> cases{
        // 0 -> past 0.9 at the 42nd step of 1 - exp(-1/18), then snapped to 1.
        {"fades in", {}, 16, 0.0f, 1.0f, 16, 42},
        {"the other row fades in from transparent", {16}, 17, 0.0f, 1.0f, 17, 42},
        {"back to the first row fades in again", {17}, 16, 0.0f, 1.0f, 16, 42},
        // 1 -> below 0.1 at the 42nd step, then snapped to 0; the faded
        // diagram stays the last self-care row's.
        {"a knob row fades it out", {16}, 3, 1.0f, 0.0f, 16, 42},
        {"the default page fades it out", {17}, 18, 1.0f, 0.0f, 17, 42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HelpPanel p;
        editor_test::applyLayout(p, editor_test::defaultLayout());
        p.setVisible(true);
        for (int r : c.before)
            editor_test::settleOnSelfCare(p, r);

        p.setParam(c.to);
        const auto& fade = p.getSelfCareFade();
        EXPECT_EQ(fade.current, c.startCurrent);
        EXPECT_EQ(fade.target, c.target);
        EXPECT_FALSE(fade.snapNext);
        EXPECT_EQ(p.getSelfCareRow(), c.selfCareRow);

        EXPECT_EQ(editor_test::paintUntilSnapped(p), c.paintsToSnap);
        EXPECT_EQ(fade.current, c.target);

        // Settled: further paints and ticks neither move the fade nor repaint.
        auto& probe = editor_test::RepaintCounter::attach(p);
        editor_test::paintComponent(p);
        p.timerCallback();
        EXPECT_EQ(fade.current, c.target);
        EXPECT_EQ(probe.count(), 0);
    }
}

TEST_F(HelpPanelTest, TimerSnapsOnlyPastTheBoundsAndRepaintsWhileFading)
{
    panel.setParam(16);
    auto& probe = editor_test::RepaintCounter::attach(panel);

    // The timer never steps the fade: only paints do.
    for (int i = 0; i < 5; ++i)
        panel.timerCallback();
    EXPECT_EQ(panel.getSelfCareFade().current, 0.0f);
    EXPECT_EQ(probe.count(), 0);

    // Under way and short of 0.9: a repaint per tick and no snap.
    paint(41);
    const float before = panel.getSelfCareFade().current;
    EXPECT_GT(before, 0.85f);
    EXPECT_LE(before, 0.9f);
    panel.timerCallback();
    panel.timerCallback();
    EXPECT_EQ(panel.getSelfCareFade().current, before);
    EXPECT_FALSE(panel.getSelfCareFade().snapNext);
    EXPECT_EQ(areaRepaints(probe), 2);

    // Past 0.9: the next tick snaps to 1 and repaints once more.
    paint();
    EXPECT_GT(panel.getSelfCareFade().current, 0.9f);
    panel.timerCallback();
    EXPECT_EQ(panel.getSelfCareFade().current, 1.0f);
    EXPECT_TRUE(panel.getSelfCareFade().snapNext);
    EXPECT_EQ(areaRepaints(probe), 3);
    EXPECT_EQ(probe.wholeCount(), 0);
}

#define VARNOK_SVG(id) BinaryData::id, BinaryData::id##Size

TEST_F(HelpPanelTest, FadeRepaintsCoverAllThatTheFadingDiagramChanges)
{
    struct Case
    {
        int row;
        const char* const& svg;
        int svgSize;
    };
    const auto none = editor_test::withSvg(editor_test::helpBackground(), VARNOK_SVG(sigflow_none_svg),
                                           editor_test::kRowDiagramOrigin);
    for (const Case c : {Case{16, VARNOK_SVG(sigflow_selfcare_svg)}, Case{17, VARNOK_SVG(sigflow_selfcare_style_svg)}})
    {
        SCOPED_TRACE(c.row);
        panel.setParam(c.row);
        paint();
        auto& probe = editor_test::RepaintCounter::attach(panel);
        panel.timerCallback();
        ASSERT_EQ(areaRepaints(probe), 1);

        // Everything the fade can change lies inside the repainted area, and
        // that area stays on the diagrams' side of the panel.
        const auto full = editor_test::withSvg(none, c.svg, c.svgSize, editor_test::kSelfCareDiagramOrigin);
        const auto changed = editor_test::inkMask(full, none, panel.getLocalBounds(), 0).bounds();
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_TRUE(probe.lastArea().contains(changed)) << probe.lastArea().toString() << " vs " << changed.toString();
        EXPECT_GE(probe.lastArea().getX(), editor_test::kDiagramArea.getX());
        panel.setCachedComponentImage(nullptr);
    }
}

TEST_F(HelpPanelTest, FadeIsFrozenWhileThePanelIsHidden)
{
    panel.setParam(16);
    paint(42);
    const float nearlyThere = panel.getSelfCareFade().current;
    ASSERT_GT(nearlyThere, 0.9f);

    auto& probe = editor_test::RepaintCounter::attach(panel);
    panel.setVisible(false);
    const int beforeTicks = probe.count();
    for (int i = 0; i < 10; ++i)
        panel.timerCallback();
    EXPECT_EQ(panel.getSelfCareFade().current, nearlyThere);
    EXPECT_FALSE(panel.getSelfCareFade().snapNext);
    EXPECT_EQ(probe.count(), beforeTicks);

    panel.setVisible(true);
    panel.timerCallback();
    EXPECT_EQ(panel.getSelfCareFade().current, 1.0f);
}

TEST_F(HelpPanelTest, FirstPageTakesTheFadeAtOnceAndLaterPagesGlide)
{
    // Before any paint the fade is still snapping, so a page without a
    // self-care diagram sets it to 0 at once...
    panel.setParam(5);
    EXPECT_EQ(panel.getSelfCareFade().current, 0.0f);
    EXPECT_TRUE(panel.getSelfCareFade().snapNext);
    // ...and a paint ends the snapping.
    paint();
    EXPECT_FALSE(panel.getSelfCareFade().snapNext);
}

TEST_F(HelpPanelTest, RepaintsOnAPageChangeOnly)
{
    auto& probe = editor_test::RepaintCounter::attach(panel);

    panel.setParam(5);
    EXPECT_EQ(probe.wholeCount(), 1);
    panel.setParam(5);
    EXPECT_EQ(probe.wholeCount(), 1);
    panel.setHelpText(5, "new words");
    panel.setHelpText(9, "other words");
    EXPECT_EQ(probe.wholeCount(), 1);
    panel.setParam(18);
    EXPECT_EQ(probe.wholeCount(), 2);
    EXPECT_EQ(probe.count(), probe.wholeCount());
}
