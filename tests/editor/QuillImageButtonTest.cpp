// An image button takes clicks inside its hitbox only (or its whole rectangle
// when it has none, transparent pixels included).

#include "editor/QuillImageButton.h"
#include "DesktopMouse.h"

#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
// The button sits at (10, 10), 40 by 20, in its parent.
const juce::Rectangle<int> kButtonBounds{10, 10, 40, 20};

struct HitCase
{
    juce::Rectangle<int> hitbox; // in the parent's coordinates
    juce::Point<int> point;      // in the button's
    bool hit;
};

class QuillImageButtonHitTest : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(QuillImageButtonHitTest, TakesTheOverlapOfButtonAndHitbox)
{
    const auto& c = GetParam();
    juce::Component parent;
    parent.setBounds(0, 0, 100, 100);
    QuillImageButton button("Help Button");
    parent.addAndMakeVisible(button);
    button.setBounds(kButtonBounds);
    button.setHitbox(c.hitbox.getX(), c.hitbox.getY(), c.hitbox.getWidth(), c.hitbox.getHeight());
    EXPECT_EQ(button.hitTest(c.point.x, c.point.y), c.hit) << c.hitbox.toString() << " at " << c.point.toString();
}

INSTANTIATE_TEST_SUITE_P(Hitboxes, QuillImageButtonHitTest,
                         ::testing::Values(
                             // hitbox partly outside the button: parent x 30..69, y 0..24, i.e. button x 20.., y ..14
                             HitCase{{30, 0, 40, 25}, {20, 0}, true}, HitCase{{30, 0, 40, 25}, {39, 14}, true},
                             HitCase{{30, 0, 40, 25}, {19, 5}, false}, HitCase{{30, 0, 40, 25}, {25, 15}, false},
                             HitCase{{30, 0, 40, 25}, {0, 0}, false},
                             // hitbox equal to the button
                             HitCase{{10, 10, 40, 20}, {0, 0}, true}, HitCase{{10, 10, 40, 20}, {39, 19}, true},
                             // no hitbox (width 0): the whole rectangle
                             HitCase{{0, 0, 0, 0}, {0, 0}, true}, HitCase{{0, 0, 0, 0}, {39, 19}, true},
                             HitCase{{0, 0, 0, 0}, {40, 5}, false}, HitCase{{0, 0, 0, 0}, {5, 20}, false},
                             HitCase{{5, 5, 0, 50}, {3, 3}, true}));

// The same through a window's mouse, on a button whose pictures are fully
// transparent (the base image button would refuse every click on them).
TEST(QuillImageButton, ClicksReachItOnlyInsideItsHitbox)
{
    juce::Component window;
    window.setBounds(0, 0, 100, 100);
    QuillImageButton button("Buy Button");
    juce::Image clear(juce::Image::ARGB, 40, 20, true);
    button.setImages(false, false, true, clear, 1.0f, juce::Colour(0x00ffffff), clear, 1.0f, juce::Colour(0x00ffffff),
                     clear, 1.0f, juce::Colour(0x00ffffff), 0.0f);
    window.addAndMakeVisible(button);
    button.setBounds(kButtonBounds);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    DesktopMouse mouse(window);
    ASSERT_TRUE(mouse.hasWindow());
    mouse.click({15.0f, 15.0f});
    EXPECT_EQ(clicks, 1);

    button.setHitbox(30, 0, 40, 25);
    mouse.click({15.0f, 15.0f}); // on the button, outside the hitbox
    EXPECT_EQ(clicks, 1);
    mouse.click({35.0f, 20.0f}); // on both
    EXPECT_EQ(clicks, 2);
    mouse.click({35.0f, 27.0f}); // on the button, below the hitbox
    EXPECT_EQ(clicks, 2);
}
} // namespace
