// A slider held while the editor closes, while the slider is hidden,
// disabled or taken out of the window, or while the host unmaps its own
// window around the editor's: the host gesture it opened is closed there and
// then, exactly once, and nothing more reaches the host when the mouse is
// finally released.

#include "DesktopMouse.h"
#include "EditorFixture.h"
#include "ParameterLog.h"
#include "ParentXWindow.h"

#include <functional>
#include <ostream>

using namespace editor_test;

namespace
{
class HeldSlider : public EditorFixture
{
  public:
    // Opens the editor inside a window of its own, as a plug-in wrapper holds
    // it inside its host's window, and presses on the middle of the thumb of
    // the slider `key`.
    void holdSlider(const char* key, juce::AudioParameterFloat* bound)
    {
        setIndex(processor->glitchEnable, 1); // the glitch sliders are shown
        open();
        ASSERT_NE(host.id(), 0u);
        window.setBounds(editor->getLocalBounds());
        window.addAndMakeVisible(*editor);
        mouse = std::make_unique<DesktopMouse>(window, host.nativeHandle());
        ASSERT_TRUE(mouse->hasWindow());

        slider = &child<TextureSlider>(key);
        auto press = slider->getBounds().getCentre().toFloat();
        if (slider->getSliderStyle() == juce::Slider::LinearHorizontal)
            press.x = float(slider->getX() + slider->getHorizontalThumbOffset() + slider->thumbWidth / 2);
        else if (slider->getSliderStyle() == juce::Slider::LinearVertical)
            press.y = float(slider->getY() + slider->getVerticalThumbOffset() + slider->getFrameHeight() / 2);
        parameter = bound;
        parameter->addListener(&log);
        mouse->press(press);
        heldAt = press;
    }

    void TearDown() override
    {
        mouse.reset();
        if (parameter != nullptr)
            parameter->removeListener(&log);
        close();
    }

    // What the table's cases do to the held slider.
    using EditorFixture::editor;
    using EditorFixture::processor;
    using EditorFixture::setIndex;
    void closeEditor() { close(); }
    void refresh() { tick(); }

    ParentXWindow host{608, 773};
    juce::Component window;
    std::unique_ptr<DesktopMouse> mouse;
    TextureSlider* slider = nullptr;
    juce::AudioParameterFloat* parameter = nullptr;
    juce::Point<float> heldAt;
    ParameterLog log;
};

struct LossCase
{
    const char* name;
    const char* key;
    juce::AudioParameterFloat* SpoolieAudioProcessor::*parameter;
    std::function<void(HeldSlider&)> lose;
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

class SliderLosesItsMouse : public HeldSlider, public ::testing::WithParamInterface<LossCase>
{
};

TEST_P(SliderLosesItsMouse, ClosesItsGestureOnceThereAndThen)
{
    const auto& c = GetParam();
    holdSlider(c.key, processor.get()->*(c.parameter));
    ASSERT_EQ(log.events, (std::vector<std::string>{"begin"}));

    c.lose(*this);
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "end"})) << "at the loss";

    // The mouse goes on moving and is released: nothing more reaches the host.
    mouse->drag(heldAt.translated(30.0f, -40.0f));
    mouse->release(heldAt.translated(30.0f, -40.0f));
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "end"})) << "after the release";
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SliderLosesItsMouse,
    ::testing::Values(LossCase{"EditorCloses", "DLTA Knob", &SpoolieAudioProcessor::desyncDelta,
                               [](HeldSlider& f) { f.closeEditor(); }},
                      // The host turns the glitch off: the next tick hides the glitch sliders.
                      LossCase{"HiddenByTheGlitchSwitch", "Glitch Length Slider", &SpoolieAudioProcessor::glitchLength,
                               [](HeldSlider& f)
                               {
                                   f.setIndex(f.processor->glitchEnable, 0);
                                   f.refresh();
                               }},
                      LossCase{"HiddenItself", "Desync Mid Slider", &SpoolieAudioProcessor::desyncPhaseMid,
                               [](HeldSlider& f) { f.slider->setVisible(false); }},
                      // Nothing tells the slider when an ancestor hides: its next poll sees it.
                      LossCase{"EditorHidden", "DLTA Knob", &SpoolieAudioProcessor::desyncDelta,
                               [](HeldSlider& f)
                               {
                                   f.editor->setVisible(false);
                                   f.slider->timerCallback();
                               }},
                      LossCase{"EditorDisabled", "Qualty Knob", &SpoolieAudioProcessor::tapeQuality,
                               [](HeldSlider& f) { f.editor->setEnabled(false); }},
                      LossCase{"EditorTakenOutOfItsWindow", "DLTA Knob", &SpoolieAudioProcessor::desyncDelta,
                               [](HeldSlider& f) { f.window.removeChildComponent(f.editor.get()); }},
                      // The host hides its window instead of closing the editor: nothing
                      // in the framework changes, and the poll finds the window unviewable.
                      LossCase{"HostWindowUnmapped", "Glitch Width Slider", &SpoolieAudioProcessor::glitchWidth,
                               [](HeldSlider& f)
                               {
                                   f.host.setMapped(false);
                                   f.slider->timerCallback();
                               }}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// The framework never hears that the host unmapped its window, nor of the
// release that went to some other window meanwhile: it may go on delivering
// the old press's drag once the window is back. That drag is over; the next
// press starts one of its own.
TEST_F(HeldSlider, DragCutShortByAnUnmappedHostWindowMovesNothingUntilAFreshPress)
{
    holdSlider("DLTA Knob", processor->desyncDelta);
    mouse->drag(heldAt.translated(0.0f, -20.0f));
    host.setMapped(false);
    slider->timerCallback();
    host.setMapped(true);
    const auto atUnmapping = log.events;
    ASSERT_FALSE(atUnmapping.empty());
    EXPECT_EQ(atUnmapping.back(), "end");
    const double shown = slider->getValue();

    mouse->drag(heldAt.translated(0.0f, -60.0f));
    slider->timerCallback();
    EXPECT_EQ(slider->getValue(), shown);
    mouse->release(heldAt.translated(0.0f, -60.0f));
    EXPECT_EQ(log.events, atUnmapping);

    mouse->press(heldAt);
    mouse->drag(heldAt.translated(0.0f, -20.0f));
    mouse->release(heldAt.translated(0.0f, -20.0f));
    EXPECT_GT(slider->getValue(), shown);
    EXPECT_EQ(log.count("begin"), 2);
    EXPECT_EQ(log.count("end"), 2);
    EXPECT_TRUE(log.valuesInsideGestures());
}

TEST_F(HeldSlider, ReleaseAfterAnOrdinaryHoldClosesTheGestureOnce)
{
    holdSlider("DLTA Knob", processor->desyncDelta);
    mouse->drag(heldAt.translated(0.0f, -20.0f));
    mouse->release(heldAt.translated(0.0f, -20.0f));
    EXPECT_TRUE(log.valuesInsideGestures());
    EXPECT_EQ(log.count("begin"), 1);
    EXPECT_EQ(log.count("end"), 1);
    EXPECT_EQ(log.events.back(), "end");
    close(); // the slider is gone with no gesture open: nothing more
    EXPECT_EQ(log.count("end"), 1);
}
} // namespace
