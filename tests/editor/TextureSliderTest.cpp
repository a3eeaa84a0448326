// The filmstrip slider: positions derived from its value, its mouse areas and
// absolute drag, the host gestures and values it sends, and the poll that
// follows the parameter.

#include "BoundSlider.h"
#include "DesktopMouse.h"
#include "ParameterLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace editor_test;

namespace
{
// What lies beneath a slider in the window: it records the clicks and wheel
// turns that pass the slider by.
struct Beneath : juce::Component
{
    void mouseDown(const juce::MouseEvent&) override { ++presses; }
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int presses = 0;
    int wheels = 0;
};

constexpr juce::Point<int> kSliderOrigin{20, 30};

// One slider of the editor, in a window, bound to a real processor's parameter.
class SliderInWindow : public ::testing::Test
{
  protected:
    void build(const char* key)
    {
        bound = std::make_unique<BoundSlider>(key);
        setup = &bound->setup;
        parameter = &bound->parameter;
        slider = bound->slider.get();
        slider->setTopLeftPosition(kSliderOrigin);
        window.setBounds(0, 0, 200, 200);
        window.addAndMakeVisible(*slider);
        mouse = std::make_unique<DesktopMouse>(window);
        ASSERT_TRUE(mouse->hasWindow());
        parameter->addListener(&log);
    }

    void TearDown() override
    {
        if (parameter != nullptr)
            parameter->removeListener(&log);
        mouse.reset();
        bound.reset();
    }

    // Sets the parameter and lets the slider follow it, without logging it.
    void setValue(float plainValue)
    {
        parameter->removeListener(&log);
        bound->follow(plainValue);
        parameter->addListener(&log);
    }

    // Window coordinates of a point given in the slider's own.
    static juce::Point<float> at(float x, float y) { return {float(kSliderOrigin.x) + x, float(kSliderOrigin.y) + y}; }

    // The middle of the slider's thumb (or of a knob), in window coordinates.
    juce::Point<float> thumbCentre()
    {
        switch (setup->style)
        {
        case juce::Slider::LinearVertical:
            return at(float(slider->getWidth()) / 2.0f,
                      float(slider->getVerticalThumbOffset()) + float(slider->getFrameHeight()) / 2.0f);
        case juce::Slider::LinearHorizontal:
            return at(float(slider->getHorizontalThumbOffset()) + float(slider->thumbWidth) / 2.0f,
                      float(slider->getHeight()) / 2.0f);
        default:
            return at(float(slider->getWidth()) / 2.0f, float(slider->getHeight()) / 2.0f);
        }
    }

    Beneath window;
    std::unique_ptr<BoundSlider> bound;
    TextureSlider* slider = nullptr;
    std::unique_ptr<DesktopMouse> mouse;
    const SliderRow* setup = nullptr;
    juce::AudioParameterFloat* parameter = nullptr;
    ParameterLog log;
};

// ---------------------------------------------------------------------------
// Frame index and thumb offsets

struct FrameCase
{
    const char* key;
    float value;
    int frame;
};

class FrameIndex : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(FrameIndex, FollowsTheSkewedRange)
{
    const auto& c = GetParam();
    BoundSlider bound(c.key);
    bound.follow(c.value);
    EXPECT_EQ(bound.slider->getFrameIndex(), c.frame) << c.key << " at " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, FrameIndex,
    ::testing::Values(
        // knobs: 91 frames. Their interval, 0.01f widened to double, is a
        // hair under 0.01, so every grid point lies a little below its
        // decimal value, the top one below the range's end: frame 90 is
        // never reached, and 50 shows frame 44.
        FrameCase{"Qualty Knob", 0.0f, 0}, FrameCase{"Qualty Knob", 100.0f, 89}, FrameCase{"Qualty Knob", 50.0f, 44},
        FrameCase{"Qualty Knob", 50.01f, 45}, FrameCase{"Noise Knob", -90.0f, 0}, FrameCase{"Noise Knob", -6.0f, 89},
        FrameCase{"Rate Knob", 4.8541f, 89},
        // glitch sliders: 97 frames, two of them skewed about a mid-point
        FrameCase{"Glitch Length Slider", 10.0f, 0}, FrameCase{"Glitch Length Slider", 300.0f, 96},
        FrameCase{"Glitch Length Slider", 185.0f, 57}, FrameCase{"Glitch Center Slider", 50.0f, 0},
        FrameCase{"Glitch Center Slider", 10000.0f, 96}, FrameCase{"Glitch Center Slider", 1000.0f, 48},
        FrameCase{"Glitch Center Slider", 1200.0f, 50}, FrameCase{"Glitch Width Slider", 5.0f, 0},
        FrameCase{"Glitch Width Slider", 20000.0f, 96}, FrameCase{"Glitch Width Slider", 5000.0f, 48},
        FrameCase{"Glitch Width Slider", 3000.0f, 37},
        // faders have a single frame
        FrameCase{"Self Care Slider", 100.0f, 0}));

struct ThumbCase
{
    const char* key;
    float value;
    int offset; // vertical for faders, horizontal for glitch sliders
};

class ThumbOffset : public ::testing::TestWithParam<ThumbCase>
{
};

TEST_P(ThumbOffset, PlacesTheThumbAlongTheTrack)
{
    const auto& c = GetParam();
    BoundSlider bound(c.key);
    bound.follow(c.value);
    auto& slider = *bound.slider;
    const int offset = bound.setup.style == juce::Slider::LinearVertical ? slider.getVerticalThumbOffset()
                                                                         : slider.getHorizontalThumbOffset();
    EXPECT_EQ(offset, c.offset) << c.key << " at " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, ThumbOffset,
    ::testing::Values(
        // 115 high with a 22-pixel thumb: at the bottom (93) at the minimum, at the top at the maximum
        ThumbCase{"Self Care Slider", 0.0f, 93}, ThumbCase{"Self Care Slider", 100.0f, 0},
        ThumbCase{"Self Care Slider", 50.0f, 46},
        // 128 high with a 40-pixel thumb
        ThumbCase{"Desync Low Slider", 0.0f, 88}, ThumbCase{"Desync Low Slider", 180.0f, 0},
        // 122 wide with a 25-pixel thumb
        ThumbCase{"Glitch Prob Slider", 0.0f, 0}, ThumbCase{"Glitch Prob Slider", 100.0f, 97},
        ThumbCase{"Glitch Prob Slider", 50.0f, 48}, ThumbCase{"Glitch Center Slider", 1000.0f, 48}));

TEST(TextureSliderStrip, NullStripHasNoThumbToHit)
{
    LookAndFeel_Quillon lookAndFeel;
    SpoolieAudioProcessor processor;
    TextureSlider slider(processor.selfCare, 100.0f, 0.1f, juce::Slider::LinearVertical);
    slider.setFilmstrip(juce::Image(), 1);
    slider.setLookAndFeel(&lookAndFeel);
    slider.setBounds(0, 0, 77, 115);
    EXPECT_EQ(slider.getFrameWidth(), 0);
    EXPECT_EQ(slider.getFrameHeight(), 0);
    for (int y = 0; y < 115; y += 5)
        EXPECT_FALSE(slider.hitTest(10, y)) << y;
    slider.setLookAndFeel(nullptr);
}

// ---------------------------------------------------------------------------
// Mouse areas and absolute drag of the linear sliders

struct BesideCase
{
    const char* key;
    float value;
    juce::Point<float> point; // beside the thumb, in the slider's coordinates
};

class PressBesideTheThumb : public SliderInWindow, public ::testing::WithParamInterface<BesideCase>
{
};

TEST_P(PressBesideTheThumb, GoesToWhatLiesBeneath)
{
    const auto& c = GetParam();
    build(c.key);
    setValue(c.value);
    const double before = slider->getValue();
    mouse->click(at(c.point.x, c.point.y));
    mouse->doubleClick(at(c.point.x, c.point.y));
    EXPECT_EQ(window.presses, 3);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(slider->getValue(), before);
}

INSTANTIATE_TEST_SUITE_P(Sliders, PressBesideTheThumb,
                         ::testing::Values(
                             // thumb at the top: rows 0..21
                             BesideCase{"Self Care Slider", 100.0f, {30.0f, 80.0f}},
                             BesideCase{"Self Care Slider", 100.0f, {30.0f, 22.0f}},
                             // thumb at the left: columns 0..24
                             BesideCase{"Glitch Length Slider", 10.0f, {60.0f, 8.0f}},
                             BesideCase{"Glitch Length Slider", 10.0f, {25.0f, 8.0f}},
                             // thumb at the right: columns 97..121
                             BesideCase{"Glitch Width Slider", 20000.0f, {96.0f, 8.0f}}));

TEST_F(SliderInWindow, PressOnAThumbOpensAndClosesAGestureWithoutChangingAnything)
{
    build("Glitch Length Slider");
    setValue(155.0f);
    mouse->press(thumbCentre());
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin"}));
    mouse->release(thumbCentre());
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(window.presses, 0);
    EXPECT_FLOAT_EQ(parameter->get(), 155.0f);
}

// A drag along one axis, in the slider's own coordinates, with the value the
// slider must then show.
struct DragStep
{
    float pos;
    float value;
};

struct DragCase
{
    const char* key;
    float start;  // value before the press
    float grab;   // press position along the axis
    float across; // position on the other axis
    std::vector<DragStep> steps;
};

class LinearDrag : public SliderInWindow, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(LinearDrag, ClampsAtTheEndsAndKeepsTheGrabPoint)
{
    const auto& c = GetParam();
    build(c.key);
    setValue(c.start);
    const bool vertical = setup->style == juce::Slider::LinearVertical;
    const auto point = [&](float along) { return vertical ? at(c.across, along) : at(along, c.across); };

    mouse->press(point(c.grab));
    for (const auto& step : c.steps)
    {
        mouse->drag(point(step.pos));
        EXPECT_NEAR(slider->getValue(), step.value, 1e-3) << c.key << " dragged to " << step.pos;
        EXPECT_NEAR(parameter->get(), step.value, 0.006) << c.key << " dragged to " << step.pos;
    }
    mouse->release(point(c.steps.back().pos));
    EXPECT_TRUE(log.valuesInsideGestures());
    EXPECT_EQ(log.count("begin"), 1);
    EXPECT_EQ(log.count("end"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, LinearDrag,
    ::testing::Values(
        // 97 pixels of travel: grabbed 10 pixels into the thumb at the minimum
        DragCase{
            "Glitch Length Slider",
            10.0f,
            10.0f,
            8.0f,
            {{107.0f, 300.0f}, {250.0f, 300.0f}, {58.5f, 155.0f}, {-80.0f, 10.0f}, {10.0f, 10.0f}, {107.0f, 300.0f}}},
        // skewed: half the travel is the mid-point
        DragCase{"Glitch Center Slider", 50.0f, 3.0f, 8.0f, {{51.5f, 1000.0f}, {500.0f, 10000.0f}, {-3.0f, 50.0f}}},
        // 93 pixels of travel: grabbed 7 pixels into the thumb at the minimum (rows 93..114)
        DragCase{"Self Care Slider",
                 0.0f,
                 100.0f,
                 40.0f,
                 {{7.0f, 100.0f}, {-60.0f, 100.0f}, {53.5f, 50.0f}, {300.0f, 0.0f}, {100.0f, 0.0f}, {7.0f, 100.0f}}},
        // 88 pixels of travel on a desync fader
        DragCase{"Desync Mid Slider", 180.0f, 20.0f, 11.0f, {{64.0f, 90.0f}, {108.0f, 0.0f}, {-20.0f, 180.0f}}}));

TEST_F(SliderInWindow, TrackNoLongerThanTheThumbDoesNotDrag)
{
    build("Self Care Slider");
    setValue(40.0f);
    slider->setSize(77, 22); // exactly the thumb: no travel
    mouse->press(at(30.0f, 10.0f));
    mouse->drag(at(30.0f, 0.0f));
    mouse->drag(at(30.0f, 60.0f));
    mouse->release(at(30.0f, 60.0f));
    EXPECT_FLOAT_EQ(float(slider->getValue()), 40.0f);
    EXPECT_FLOAT_EQ(parameter->get(), 40.0f);
}

TEST_F(SliderInWindow, KnobTurnsWithVerticalMovementInsideAGesture)
{
    build("Qualty Knob");
    setValue(50.0f);
    const auto centre = thumbCentre();
    mouse->press(centre);
    mouse->drag(centre.translated(0.0f, -20.0f));
    mouse->release(centre.translated(0.0f, -20.0f));
    EXPECT_GT(parameter->get(), 50.0f);
    EXPECT_FLOAT_EQ(parameter->get(), float(slider->getValue()));
    EXPECT_TRUE(log.valuesInsideGestures());
    EXPECT_EQ(log.count("begin"), 1);
}

// ---------------------------------------------------------------------------
// Double-click and alt-click

class DoubleClick : public SliderInWindow, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DoubleClick, SendsTheReturnValueWithoutAGesture)
{
    build(GetParam());
    const float returnValue = juce::String(GetParam()) == "Short Knob" ? 0.0f : plainDefault(*parameter);
    // Away from the return value, so that the double-click has something to do.
    setValue(returnValue == parameter->range.end ? parameter->range.start : parameter->range.end);
    const double before = slider->getValue();

    mouse->doubleClick(thumbCentre());
    EXPECT_NEAR(parameter->get(), returnValue, 1e-4) << GetParam();
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.count("value"), 1);
    EXPECT_EQ(log.events.back(), "value"); // after the gestures of both presses had closed
    EXPECT_EQ(log.count("begin"), log.count("end"));

    // The slider itself takes the value at the next poll.
    EXPECT_EQ(slider->getValue(), before);
    slider->timerCallback();
    EXPECT_NEAR(slider->getValue(), returnValue, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(EverySlider, DoubleClick,
                         ::testing::Values("Self Care Slider", "Desync Low Slider", "Desync Mid Slider",
                                           "Desync High Slider", "DLTA Knob", "Short Knob", "Qualty Knob",
                                           "Distortion Knob", "Rate Knob", "Noise Knob", "Decode Knob",
                                           "Glitch Length Slider", "Glitch Prob Slider", "Glitch Center Slider",
                                           "Glitch Width Slider"));

TEST_F(SliderInWindow, ShortKnobDoubleClicksToZeroThoughItsDefaultIsOne)
{
    build("Short Knob");
    setValue(60.0f);
    mouse->doubleClick(thumbCentre());
    EXPECT_EQ(parameter->get(), 0.0f);
    EXPECT_FLOAT_EQ(plainDefault(*parameter), 1.0f);
}

struct AltClickCase
{
    const char* key;
    float start;
    float returnValue;
};

class AltClick : public SliderInWindow, public ::testing::WithParamInterface<AltClickCase>
{
};

TEST_P(AltClick, ReturnsToTheDoubleClickValueInsideAGesture)
{
    const auto& c = GetParam();
    build(c.key);
    setValue(c.start);
    const auto p = thumbCentre();
    mouse->press(p, juce::ModifierKeys(juce::ModifierKeys::altModifier));
    mouse->release(p);
    EXPECT_NEAR(parameter->get(), c.returnValue, 1e-4);
    EXPECT_NEAR(slider->getValue(), c.returnValue, 1e-3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "value", "end"}));
}

INSTANTIATE_TEST_SUITE_P(Sliders, AltClick,
                         ::testing::Values(AltClickCase{"Noise Knob", -6.0f, -38.0f},
                                           AltClickCase{"Short Knob", 40.0f, 0.0f},
                                           AltClickCase{"Glitch Width Slider", 20000.0f, 3000.0f},
                                           AltClickCase{"Self Care Slider", 0.0f, 100.0f}));

// ---------------------------------------------------------------------------
// Following the parameter

TEST_F(SliderInWindow, AutomationWaitsWhileTheSliderIsHeld)
{
    build("Desync High Slider");
    setValue(90.0f);
    mouse->press(thumbCentre());
    automate(*parameter, 30.0f);
    slider->timerCallback();
    EXPECT_FLOAT_EQ(float(slider->getValue()), 90.0f);

    mouse->release(thumbCentre());
    EXPECT_FLOAT_EQ(float(slider->getValue()), 90.0f);
    slider->timerCallback();
    EXPECT_FLOAT_EQ(float(slider->getValue()), 30.0f);
    EXPECT_FLOAT_EQ(parameter->get(), 30.0f); // the release wrote nothing back
}

TEST_F(SliderInWindow, ChangeWithoutTheMouseIsNotWrittenAndIsUndoneAtTheNextPoll)
{
    build("Qualty Knob");
    setValue(75.0f);
    slider->setValue(20.0, juce::sendNotificationSync); // as an accessibility client would
    EXPECT_TRUE(log.events.empty());
    EXPECT_FLOAT_EQ(parameter->get(), 75.0f);
    slider->timerCallback();
    EXPECT_FLOAT_EQ(float(slider->getValue()), 75.0f);
}

TEST_F(SliderInWindow, HostValueBetweenStepsIsShownSnappedAndNotWrittenBack)
{
    build("Self Care Slider"); // interval 0.1, parameter step 0.01
    setValue(10.0f);
    automate(*parameter, 42.37f);
    slider->timerCallback();
    EXPECT_NEAR(slider->getValue(), 42.4, 1e-4);
    EXPECT_NEAR(parameter->get(), 42.37f, 1e-4f);
    const auto eventsAfterFirstPoll = log.events.size();
    slider->timerCallback(); // differs still, snaps to the same place: no change, nothing sent
    EXPECT_NEAR(slider->getValue(), 42.4, 1e-4);
    EXPECT_EQ(log.events.size(), eventsAfterFirstPoll);
}

TEST_F(SliderInWindow, ChangeCallbackRunsOnInstallAndOnEveryChange)
{
    build("Desync Low Slider");
    int calls = 0;
    slider->setOnValueChange([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    slider->setOnValueChange({}); // an empty callback is refused
    automate(*parameter, 45.0f);
    slider->timerCallback();
    EXPECT_EQ(calls, 2);
    slider->timerCallback(); // nothing new: no call
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------------------
// The wheel

class Wheel : public SliderInWindow, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(Wheel, ChangesNothingAndReachesNothingBeneath)
{
    build(GetParam());
    const float start = parameter->get();
    const double before = slider->getValue();
    const auto p = thumbCentre();
    mouse->move(p);
    mouse->wheel(p, 0.5f);
    mouse->wheel(p, -0.5f);
    EXPECT_EQ(window.wheels, 0);
    EXPECT_EQ(slider->getValue(), before);
    EXPECT_EQ(parameter->get(), start);
    EXPECT_TRUE(log.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, Wheel, ::testing::Values("Qualty Knob", "Glitch Prob Slider", "Self Care Slider"));
} // namespace
