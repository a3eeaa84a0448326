// Slider shadows: where the picture lands for a value, and the follower that
// keeps a shadow in step with its fader.

#include "editor/SliderShadow.h"
#include "BoundSlider.h"
#include "ComponentImage.h"
#include "RepaintCounter.h"
#include "editor/ShadowFollower.h"

#include <VarnokBinaryData.h>

#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
juce::Image selfCareShadowImage()
{
    return juce::ImageCache::getFromMemory(BinaryData::sanity_slider_shadow_png,
                                           BinaryData::sanity_slider_shadow_pngSize);
}

juce::Image desyncShadowImage()
{
    return juce::ImageCache::getFromMemory(BinaryData::LMHslider_shadow_png, BinaryData::LMHslider_shadow_pngSize);
}

// The painted shadow shows exactly its picture with its top edge at `top`
// (possibly above the component), and nothing else.
void expectPictureAt(SliderShadow& shadow, const juce::Image& picture, int top)
{
    const auto painted = paintComponent(shadow);
    const int firstRow = std::max(0, top);
    const int lastRow = std::min(shadow.getHeight(), top + picture.getHeight());
    const juce::Rectangle<int> area(0, firstRow, picture.getWidth(), lastRow - firstRow);
    EXPECT_EQ(maxPixelDifference(painted, area, picture, {0, firstRow - top}), 0) << "top " << top;
    auto rest = painted.createCopy();
    rest.clear(area);
    EXPECT_TRUE(isFullyTransparent(rest, rest.getBounds())) << "top " << top;
}

struct ShadowCase
{
    bool selfCare; // which picture: the self-care one (71x79) or the desync one (32x53)
    int height;    // component height
    float value;
    int top;
};

class ShadowPosition : public ::testing::TestWithParam<ShadowCase>
{
};

TEST_P(ShadowPosition, PlacesThePicture)
{
    const auto& c = GetParam();
    const auto picture = c.selfCare ? selfCareShadowImage() : desyncShadowImage();
    SliderShadow shadow(picture);
    shadow.setBounds(0, 0, picture.getWidth(), c.height);
    shadow.setValue(c.value);
    expectPictureAt(shadow, picture, c.top);
}

INSTANTIATE_TEST_SUITE_P(Shadows, ShadowPosition,
                         ::testing::Values(
                             // the layout's shadows: travel 93 and 88
                             ShadowCase{true, 172, 0.0f, 0}, ShadowCase{true, 172, 1.0f, 93},
                             ShadowCase{true, 172, 0.5f, 46}, ShadowCase{false, 141, 0.0f, 0},
                             ShadowCase{false, 141, 1.0f, 88},
                             // a picture taller than its component travels upwards as the value rises, unclamped
                             ShadowCase{true, 60, 1.0f, -19}, ShadowCase{true, 60, 0.5f, -9},
                             ShadowCase{true, 60, 0.0f, 0},
                             // values outside 0..1 are not clamped either
                             ShadowCase{false, 141, 1.5f, 132}));

TEST(SliderShadow, NullPictureDrawsNothing)
{
    SliderShadow shadow{juce::Image()};
    shadow.setBounds(0, 0, 30, 60);
    shadow.setValue(0.5f);
    const auto painted = paintComponent(shadow);
    EXPECT_TRUE(isFullyTransparent(painted, painted.getBounds()));
}

struct FollowCase
{
    const char* fader;
    bool selfCare;
    int shadowHeight;
    float value;
    int top;
};

class ShadowFollows : public ::testing::TestWithParam<FollowCase>
{
};

TEST_P(ShadowFollows, ItsFaderFromInstallOn)
{
    const auto& c = GetParam();
    const auto picture = c.selfCare ? selfCareShadowImage() : desyncShadowImage();
    SliderShadow shadow(picture);
    shadow.setBounds(0, 0, picture.getWidth(), c.shadowHeight);
    BoundSlider bound(c.fader);
    auto& fader = *bound.slider;

    // Installing runs the follower once: the shadow takes the fader's position at once.
    bound.follow(c.value);
    fader.setOnValueChange(shadowFollower(fader, shadow));
    expectPictureAt(shadow, picture, c.top);

    // After that it moves whenever the fader does, here by the poll following the host.
    bound.follow(bound.parameter.range.end);
    expectPictureAt(shadow, picture, 0);
    bound.follow(bound.parameter.range.start);
    expectPictureAt(shadow, picture, c.shadowHeight - picture.getHeight());
}

INSTANTIATE_TEST_SUITE_P(Faders, ShadowFollows,
                         ::testing::Values(FollowCase{"Self Care Slider", true, 172, 100.0f, 0},
                                           FollowCase{"Self Care Slider", true, 172, 0.0f, 93},
                                           FollowCase{"Desync Low Slider", false, 141, 90.0f, 44},
                                           FollowCase{"Desync High Slider", false, 141, 0.0f, 88}));

TEST(ShadowFollower, RepaintsWhereSetValueAloneDoesNot)
{
    BoundSlider bound("Desync Low Slider");
    SliderShadow shadow(desyncShadowImage());
    shadow.setBounds(0, 0, 32, 141);
    auto& counter = RepaintCounter::attach(shadow);
    shadow.setValue(0.25f);
    EXPECT_EQ(counter.count(), 0);

    bound.slider->setOnValueChange(shadowFollower(*bound.slider, shadow));
    EXPECT_EQ(counter.count(), 1);
    bound.follow(150.0f);
    EXPECT_EQ(counter.count(), 2);
}

TEST(ShadowFollower, LeavesADeletedShadowAlone)
{
    BoundSlider bound("Desync Mid Slider");
    auto shadow = std::make_unique<SliderShadow>(desyncShadowImage());
    bound.slider->setOnValueChange(shadowFollower(*bound.slider, *shadow));
    shadow.reset();
    bound.follow(120.0f); // runs the follower; must not touch the deleted shadow
    EXPECT_NEAR(bound.slider->getValue(), 120.0, 1e-3);
}
} // namespace
