#include "editor/TextureSlider.h"

#include "editor/TruncateToInt.h"
#include "editor/WindowViewability.h"

#include <algorithm>

namespace
{
constexpr int kPollIntervalMs = 62;
// What JUCE gives the text box by default; the box itself is never shown.
constexpr int kTextBoxWidth = 90;

// A window that stops being viewable loses the press's pointer grab, so the
// release goes to some other window and the framework goes on believing the
// button held. Asking the window system for the buttons marks the framework's
// copy of them stale: the next motion it sees reads them afresh and ends the
// press there, so the press after that is a press again. Only the mark is
// wanted; the copy stays as it was until that motion.
void rereadButtonsAtNextMotion()
{
    const auto believed = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::getCurrentModifiersRealtime();
    juce::ModifierKeys::currentModifiers = believed;
}
} // namespace

TextureSlider::TextureSlider(juce::AudioParameterFloat* parameterToControl, float doubleClickValue, float interval,
                             juce::Slider::SliderStyle style)
    : juce::Slider(parameterToControl->name), parameter(parameterToControl), onValueChange([] {})
{
    // Neither the parameter's step nor any skew is taken over: the slider snaps
    // to its own interval, and only the editor sets a skew.
    const auto& range = parameter->range;
    setRange(double(range.start), double(range.end), double(interval));
    setDoubleClickReturnValue(true, double(doubleClickValue));
    setTextBoxStyle(juce::Slider::NoTextBox, false, kTextBoxWidth, 0);
    setSliderStyle(style);
    setSliderSnapsToMousePosition(false);
    startTimer(kPollIntervalMs);
}

TextureSlider::~TextureSlider()
{
    // Closing the editor under a held slider: the host must not be left with
    // a parameter that stays touched.
    endGesture();
    stopTimer();
}

void TextureSlider::setFilmstrip(const juce::Image& image, int frameCount)
{
    jassert(frameCount >= 1);
    filmstrip = image;
    numFrames = std::max(1, frameCount);
    frameWidth = thumbWidth = image.getWidth();
    frameHeight = thumbHeight = image.getHeight() / numFrames;
}

void TextureSlider::setOnValueChange(std::function<void()> callback)
{
    if (callback == nullptr)
        return;
    onValueChange = std::move(callback);
    onValueChange();
}

int TextureSlider::getFrameIndex()
{
    // Double precision: a float product could round 89.99999 up to a frame too far.
    // A NaN value (a host can send one) shows frame 0.
    const double f = double(numFrames - 1) * valueToProportionOfLength(getValue());
    return f >= 0.0 ? int(f) : 0;
}

int TextureSlider::getVerticalThumbOffset()
{
    const auto p = float(valueToProportionOfLength(getValue()));
    return truncateToInt((1.0f - p) * float(getHeight() - thumbHeight));
}

int TextureSlider::getHorizontalThumbOffset()
{
    const auto p = float(valueToProportionOfLength(getValue()));
    return truncateToInt(p * float(getWidth() - thumbWidth));
}

void TextureSlider::timerCallback()
{
    // An ancestor hidden, or a window the host unmapped, while the slider is
    // held tells the slider nothing.
    endGestureIfMouseLost();

    // While the user holds the slider, the slider's value is the one that counts.
    const float a = parameter->get();
    if (a != float(getValue()) && (dragCutShort || !isMouseButtonDown()))
        setValue(double(a), juce::sendNotificationAsync);
}

bool TextureSlider::isLinearStyle() const noexcept
{
    const auto style = getSliderStyle();
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical;
}

void TextureSlider::mouseDown(const juce::MouseEvent& e)
{
    dragCutShort = false;
    const auto style = getSliderStyle();
    if (style == juce::Slider::LinearVertical)
        grabOffset = truncateToInt(e.position.y - float(getVerticalThumbOffset()));
    else if (style == juce::Slider::LinearHorizontal)
        grabOffset = truncateToInt(e.position.x - float(getHorizontalThumbOffset()));

    // Snapping to the mouse is off, so this leaves the value alone; it opens the
    // drag (and with it the host gesture), or does the alt-click return.
    juce::Slider::mouseDown(e);
}

void TextureSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (dragCutShort)
        return;
    if (!isLinearStyle())
    {
        juce::Slider::mouseDrag(e);
        return;
    }

    const bool vertical = getSliderStyle() == juce::Slider::LinearVertical;
    const float pos = vertical ? e.position.y : e.position.x;
    const int thumbLength = vertical ? thumbHeight : thumbWidth;
    const int travel = trackLength - thumbLength;
    if (travel <= 0)
        return; // no room for the thumb to move

    // Absolute drag: the point where the thumb was grabbed stays under the mouse.
    const float q = (pos - float(grabOffset)) - float(trackStart);
    double p = double(q) / double(travel);
    if (vertical)
        p = 1.0 - p;
    p = p < 0.0 ? 0.0 : std::min(1.0, p);

    auto v = proportionOfLengthToValue(p);
    v = juce::jlimit(getMinimum(), getMaximum(), v);
    v = snapValue(v, juce::Slider::absoluteDrag);
    setValue(v, juce::sendNotificationSync);
}

void TextureSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    // Sent to the host without a gesture; the slider itself follows at the next tick.
    parameter->setValueNotifyingHost(parameter->range.convertTo0to1(float(getDoubleClickReturnValue())));
}

void TextureSlider::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // Swallowed: the wheel neither moves the slider nor scrolls what lies beneath.
}

bool TextureSlider::hitTest(int x, int y)
{
    switch (getSliderStyle())
    {
    case juce::Slider::LinearHorizontal:
    {
        const int h = getHorizontalThumbOffset();
        return h <= x && x < h + thumbWidth && 0 <= y && y < thumbHeight;
    }
    case juce::Slider::LinearVertical:
    {
        const int v = getVerticalThumbOffset();
        return 0 <= x && x < thumbWidth && v <= y && y < v + thumbHeight;
    }
    default:
        return juce::Component::hitTest(x, y);
    }
}

void TextureSlider::resized()
{
    juce::Slider::resized();
    const auto r = getLookAndFeel().getSliderLayout(*this).sliderBounds;
    switch (getSliderStyle())
    {
    case juce::Slider::LinearHorizontal:
    case juce::Slider::LinearBar:
    case juce::Slider::TwoValueHorizontal:
    case juce::Slider::ThreeValueHorizontal:
        trackStart = r.getX();
        trackLength = r.getWidth();
        break;
    case juce::Slider::LinearVertical:
    case juce::Slider::LinearBarVertical:
    case juce::Slider::TwoValueVertical:
    case juce::Slider::ThreeValueVertical:
        trackStart = r.getY();
        trackLength = r.getHeight();
        break;
    default:
        break;
    }
}

void TextureSlider::startedDragging()
{
    if (gestureOpen)
        return;
    gestureOpen = true;
    parameter->beginChangeGesture();
}

void TextureSlider::stoppedDragging()
{
    endGesture();
}

void TextureSlider::endGesture()
{
    if (!gestureOpen)
        return;
    gestureOpen = false;
    parameter->endChangeGesture();
}

void TextureSlider::endGestureIfMouseLost()
{
    if (!gestureOpen)
        return;
    // isShowing may ask the window system (a minimised window) and the
    // window's viewability is a round trip to it, so only while a gesture is open.
    const bool reachable = isShowing() && isEnabled();
    if (reachable && isWindowViewable(*this))
        return;
    endGesture();
    dragCutShort = true;
    if (reachable) // it is the window that was lost
        rereadButtonsAtNextMotion();
}

void TextureSlider::windowHidden()
{
    if (!gestureOpen)
        return;
    endGesture();
    dragCutShort = true;
    rereadButtonsAtNextMotion();
}

void TextureSlider::visibilityChanged()
{
    juce::Slider::visibilityChanged();
    endGestureIfMouseLost();
}

void TextureSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    endGestureIfMouseLost();
}

void TextureSlider::parentHierarchyChanged()
{
    juce::Slider::parentHierarchyChanged();
    endGestureIfMouseLost();
}

void TextureSlider::valueChanged()
{
    // Only the user's hand writes the parameter, and only inside its gesture;
    // any other change (the poll, an accessibility client, a drag that goes on
    // after the gesture was closed for a lost mouse) stays in the slider until
    // the next tick.
    const auto v = float(getValue());
    if (gestureOpen && isMouseButtonDown())
        parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, parameter->range.convertTo0to1(v)));
    onValueChange();
}
