#include "editor/SpoolieAudioProcessorEditor.h"

#include "editor/ContextMenu.h"
#include "editor/EditorLinks.h"
#include "editor/HelpControlTable.h"
#include "editor/HelpMode.h"
#include "editor/HelpRowKeys.h"
#include "editor/LayoutFiles.h"
#include "editor/PaintGate.h"
#include "editor/ShadowFollower.h"
#include "editor/WindowViewability.h"

#include <VarnokBinaryData.h>

namespace
{
constexpr int kRefreshIntervalMs = 16;
constexpr int kGlitchThumbWidth = 25;
// Help rows of the four glitch sliders: no tooltip and no page while the
// glitch is off.
constexpr int kFirstGlitchSliderRow = 11;
constexpr int kLastGlitchSliderRow = 14;
constexpr int kQualityKnobRow = 0; // shows the ring in place of its tooltip

juce::Image embeddedImage(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// The picture set-up shared by every image button: sized to its normal image,
// the normal image also under the mouse, the "on" image while down or on.
void setButtonImages(juce::ImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    const juce::Colour none(0x00ffffff);
    button.setImages(true, false, true, normal, 1.0f, none, normal, 1.0f, none, down, 1.0f, none, 0.0f);
}

// Linear over the slider's range, whatever its skew.
float positionOf(const juce::Slider& slider)
{
    const double lo = slider.getMinimum();
    const double hi = slider.getMaximum();
    return float((slider.getValue() - lo) / (hi - lo));
}

// A host gesture around one switch change; the gesture reaches the host even
// when the index is already the one asked for.
void setChoiceAsGesture(juce::AudioParameterChoice& parameter, int index)
{
    parameter.beginChangeGesture();
    parameter = index;
    parameter.endChangeGesture();
}

void setVisibleIfChanged(juce::Component& component, bool visible)
{
    if (component.isVisible() != visible)
        component.setVisible(visible);
}
} // namespace

struct SpoolieAudioProcessorEditor::SliderSetup
{
    const char* key;
    std::unique_ptr<TextureSlider> SpoolieAudioProcessorEditor::*slider;
    juce::AudioParameterFloat* SpoolieAudioProcessor::*parameter;
    float doubleClickValue;
    float interval;
    juce::Slider::SliderStyle style;
    const char* const& filmstrip;
    int filmstripSize;
    int frames;
    std::unique_ptr<SliderShadow> SpoolieAudioProcessorEditor::*shadow; // null: none follows
    double skewMidPoint;                                                 // 0: no skew
    bool glitchThumb;
};

// In creation order. The double-click value is the parameter's default,
// except for the Short knob, whose default is 1.
const std::array<SpoolieAudioProcessorEditor::SliderSetup, 15>& SpoolieAudioProcessorEditor::sliderSetups()
{
    using E = SpoolieAudioProcessorEditor;
    using P = SpoolieAudioProcessor;
    using S = juce::Slider;
    namespace B = BinaryData;
    static const std::array<SliderSetup, 15> setups{{
        // key                  slider                 parameter            click   step   style                  film strip                                                                                     frames shadow               skew    glitch
        {"Self Care Slider",     &E::selfCareSlider,     &P::selfCare,        100.0f, 0.1f,  S::LinearVertical,     B::sanity_slider_handle_png,                  B::sanity_slider_handle_pngSize,                  1,  &E::selfCareShadow,    0.0,    false},
        {"Desync Low Slider",    &E::desyncLowSlider,    &P::desyncPhaseLow,  0.0f,   0.1f,  S::LinearVertical,     B::Lslider_png,                               B::Lslider_pngSize,                               1,  &E::desyncLowShadow,   0.0,    false},
        {"Desync Mid Slider",    &E::desyncMidSlider,    &P::desyncPhaseMid,  0.0f,   0.1f,  S::LinearVertical,     B::Mslider_png,                               B::Mslider_pngSize,                               1,  &E::desyncMidShadow,   0.0,    false},
        {"Desync High Slider",   &E::desyncHighSlider,   &P::desyncPhaseHigh, 0.0f,   0.1f,  S::LinearVertical,     B::Hslider_png,                               B::Hslider_pngSize,                               1,  &E::desyncHighShadow,  0.0,    false},
        {"DLTA Knob",            &E::dltaKnob,           &P::desyncDelta,     15.26f, 0.01f, S::RotaryVerticalDrag, B::delay_filmstrip_png,                       B::delay_filmstrip_pngSize,                       91, nullptr,               0.0,    false},
        {"Short Knob",           &E::shortKnob,          &P::shortAmount,     0.0f,   0.01f, S::RotaryVerticalDrag, B::feedback_filmstrip_png,                    B::feedback_filmstrip_pngSize,                    91, nullptr,               0.0,    false},
        {"Qualty Knob",          &E::qualtyKnob,         &P::tapeQuality,     75.0f,  0.01f, S::RotaryVerticalDrag, B::qualty_filmstrip_png,                      B::qualty_filmstrip_pngSize,                      91, nullptr,               0.0,    false},
        {"Distortion Knob",      &E::distortionKnob,     &P::tapeDistortion,  4.53f,  0.01f, S::RotaryVerticalDrag, B::distortion_filmstrip_png,                  B::distortion_filmstrip_pngSize,                  91, nullptr,               0.0,    false},
        {"Rate Knob",            &E::rateKnob,           &P::motor,           0.2f,   0.01f, S::RotaryVerticalDrag, B::wow_filmstrip_png,                         B::wow_filmstrip_pngSize,                         91, nullptr,               0.0,    false},
        {"Noise Knob",           &E::noiseKnob,          &P::noise,           -38.0f, 0.01f, S::RotaryVerticalDrag, B::noise_filmstrip_png,                       B::noise_filmstrip_pngSize,                       91, nullptr,               0.0,    false},
        {"Decode Knob",          &E::decodeKnob,         &P::decode,          0.0f,   0.01f, S::RotaryVerticalDrag, B::decode_filmstrip_png,                      B::decode_filmstrip_pngSize,                      91, nullptr,               0.0,    false},
        {"Glitch Length Slider", &E::glitchLengthSlider, &P::glitchLength,    185.0f, 0.1f,  S::LinearHorizontal,   B::lngthslider_filmstrip_97frm_122x16frame_png, B::lngthslider_filmstrip_97frm_122x16frame_pngSize, 97, nullptr,               0.0,    true},
        {"Glitch Prob Slider",   &E::glitchProbSlider,   &P::glitchResetProb, 10.0f,  0.1f,  S::LinearHorizontal,   B::probslider_filmstrip_97frm_122x16frame_png,  B::probslider_filmstrip_97frm_122x16frame_pngSize,  97, nullptr,               0.0,    true},
        {"Glitch Center Slider", &E::glitchCenterSlider, &P::glitchCenter,    1200.0f, 0.1f, S::LinearHorizontal,   B::cntrslider_filmstrip_97frm_122x16frame_png,  B::cntrslider_filmstrip_97frm_122x16frame_pngSize,  97, nullptr,               1000.0, true},
        {"Glitch Width Slider",  &E::glitchWidthSlider,  &P::glitchWidth,     3000.0f, 0.1f, S::LinearHorizontal,   B::spwidslider_filmstrip_97frm_122x16frame_png, B::spwidslider_filmstrip_97frm_122x16frame_pngSize, 97, nullptr,               5000.0, true},
    }};
    return setups;
}

juce::String SpoolieAudioProcessorEditor::buildLabelText(juce::AudioProcessor::WrapperType wrapperType)
{
    const char* format = "";
    switch (wrapperType)
    {
    case juce::AudioProcessor::wrapperType_VST:
        format = "VST";
        break;
    case juce::AudioProcessor::wrapperType_VST3:
        format = "VST3";
        break;
    case juce::AudioProcessor::wrapperType_AudioUnit:
    case juce::AudioProcessor::wrapperType_AudioUnitv3:
        format = "AU";
        break;
    case juce::AudioProcessor::wrapperType_AAX:
        format = "AAX";
        break;
    default:
        break;
    }
    // The editor's own build number, not the plug-in's version.
    return "v" + juce::String(1) + "." + juce::String(0) + juce::String(3) + "." + juce::String(288) + " " + format;
}

SpoolieAudioProcessorEditor::SpoolieAudioProcessorEditor(SpoolieAudioProcessor& processor)
    : juce::AudioProcessorEditor(processor), audioProcessor(processor), layout(helpRowKeys())
{
    namespace B = BinaryData;

    // The panel takes the help texts during the first parse.
    helpPanel = std::make_unique<HelpPanel>();
    parseLayout(EditorLayout::defaultDocument());

    mainFont = juce::Font(juce::Typeface::createSystemTypefaceFor(B::PrintChar21_ttf, size_t(B::PrintChar21_ttfSize)));
    mainFont.setHeight(10.0f);
    labelFont = juce::Font("arial", 10.0f, juce::Font::plain);

    const auto faderShadow = embeddedImage(B::LMHslider_shadow_png, B::LMHslider_shadow_pngSize);
    const auto selfCareShadowImage = embeddedImage(B::sanity_slider_shadow_png, B::sanity_slider_shadow_pngSize);
    const std::pair<std::unique_ptr<SliderShadow>*, const char*> shadows[] = {
        {&desyncLowShadow, "Desync Low Shadow"},
        {&desyncMidShadow, "Desync Mid Shadow"},
        {&desyncHighShadow, "Desync High Shadow"},
        {&selfCareShadow, "Self Care Shadow"},
    };
    for (const auto& [shadow, key] : shadows)
    {
        *shadow = std::make_unique<SliderShadow>(shadow == &selfCareShadow ? selfCareShadowImage : faderShadow);
        (*shadow)->setComponentID(key);
        addAndMakeVisible(**shadow);
    }

    setButtonImages(helpButton, embeddedImage(B::help_off_png, B::help_off_pngSize),
                    embeddedImage(B::help_on_png, B::help_on_pngSize));
    helpButton.setClickingTogglesState(true);
    helpButton.setToggleState(audioProcessor.helpVisible, juce::dontSendNotification);
    helpButton.setWantsKeyboardFocus(false);
    helpButton.addListener(this);
    helpButton.setComponentID("Help Button");
    addAndMakeVisible(helpButton);

    setButtonImages(buyButton, embeddedImage(B::buy_off_png, B::buy_off_pngSize),
                    embeddedImage(B::buy_on_png, B::buy_on_pngSize));
    buyButton.setWantsKeyboardFocus(false);
    buyButton.addListener(this);
    buyButton.setComponentID("Buy Button");
    addAndMakeVisible(buyButton);

    const auto& setups = sliderSetups();
    addSlider(setups[0]);

    setButtonImages(selfCareStyleButton, embeddedImage(B::selfcarestyle_up_png, B::selfcarestyle_up_pngSize),
                    embeddedImage(B::selfcarestyle_down_png, B::selfcarestyle_down_pngSize));
    addSwitch(selfCareStyleButton, "Self Care Style", audioProcessor.selfCareStyle->getIndex() == 0);
    setButtonImages(qualtyEnableButton, embeddedImage(B::filterenable_up_png, B::filterenable_up_pngSize),
                    embeddedImage(B::filterenable_down_png, B::filterenable_down_pngSize));
    addSwitch(qualtyEnableButton, "Qualty Enable", audioProcessor.qualityEnable->getIndex() == 1);

    for (size_t i = 1; i <= 10; ++i)
        addSlider(setups[i]);

    setButtonImages(glitchMaybeButton, embeddedImage(B::glitch_off_png, B::glitch_off_pngSize),
                    embeddedImage(B::glitch_on_png, B::glitch_on_pngSize));
    addSwitch(glitchMaybeButton, "Glitch Maybe Button", audioProcessor.glitchEnable->getIndex() == 1);

    for (size_t i = 11; i < setups.size(); ++i)
        addSlider(setups[i]);

    sanityDisplay = std::make_unique<SanityDisplay>();
    sanityText = std::make_unique<SanityText>(mainFont);
    qualtyReadout = std::make_unique<QualtyReadout>();
    const std::pair<juce::Component*, const char*> displays[] = {
        {sanityDisplay.get(), "Sanity Screen"},
        {sanityText.get(), "Sanity Text"},
        {qualtyReadout.get(), "Qualty Readout"},
    };
    for (const auto& [display, key] : displays)
    {
        display->setComponentID(key);
        display->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(display);
    }

    qualtyOffOverlay.setImage(embeddedImage(B::filter_off_overlay_png, B::filter_off_overlay_pngSize));
    qualtyOffOverlay.setComponentID("Qualty Off Overlay");
    qualtyOffOverlay.setInterceptsMouseClicks(false, false);
    addChildComponent(qualtyOffOverlay);

    qualityTooltipRing.setImage(embeddedImage(B::qualty_tooltip_custom_png, B::qualty_tooltip_custom_pngSize));
    qualityTooltipRing.setComponentID("Quality Tooltip Ring");
    addChildComponent(qualityTooltipRing);

    tank = std::make_unique<Tank>();
    tank->setComponentID("Tank");
    tank->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*tank);

    const char* const readoutKeys[] = {"Glitch Length Readout", "Glitch Prob Readout", "Glitch Center Readout",
                                       "Glitch Width Readout"};
    for (int i = 0; i < 4; ++i)
    {
        auto& readout = glitchReadouts[size_t(i)];
        readout = std::make_unique<GlitchNumber>(i);
        readout->setComponentID(readoutKeys[i]);
        addAndMakeVisible(*readout);
    }

    buildLabel = std::make_unique<juce::Label>("Build String", buildLabelText(audioProcessor.wrapperType));
    buildLabel->setJustificationType(juce::Justification::right);
    buildLabel->setFont(labelFont);
    buildLabel->setComponentID("Build String");
    buildLabel->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*buildLabel);

    glitchDisableOverlay = std::make_unique<juce::ImageComponent>();
    glitchDisableOverlay->setImage(embeddedImage(B::glitchdisabledoverlay_png, B::glitchdisabledoverlay_pngSize));
    glitchDisableOverlay->setComponentID("Glitch Disable Overlay");
    addAndMakeVisible(*glitchDisableOverlay);

    helpPanel->setComponentID("Help Panel");
    helpPanel->setInterceptsMouseClicks(false, false);
    addChildComponent(*helpPanel);

    toolTips.resize(kHelpControlTable.size());
    for (size_t row = 0; row < toolTips.size(); ++row)
    {
        toolTips[row] = std::make_unique<ToolTip>(mainFont);
        toolTips[row]->setComponentID(kHelpControlTable[row].tooltipKey);
        addChildComponent(*toolTips[row]);
    }

    // Every child is in place: from now on the layout keeps only the child
    // rectangles that these children can take.
    layout.keepChildRectanglesFor(EditorLayout::childKeysOf(*this));

    // Growing from zero size calls resized, which places every child.
    setSize(layout.uiWidth, layout.uiHeight);
    backgroundImage = embeddedImage(B::background_png, B::background_pngSize);
    hoveredRow = -1;
    updateGlitchEnabled(false);
    // A host may hide the window instead of closing it: the animations must
    // not go on painting what nobody can see.
    setCachedComponentImage(new PaintGate(*this));
    startTimer(kRefreshIntervalMs);
    mapWatch = std::make_unique<WindowMapWatch>(*this, [this] { windowMappingChanged(); });
}

std::vector<ClockedTimer*> SpoolieAudioProcessorEditor::allTimers()
{
    // The order in which the constructor started them, so that a clock's
    // round runs them as it did before the window was hidden.
    std::vector<ClockedTimer*> timers;
    for (auto* child : getChildren())
        if (auto* slider = dynamic_cast<TextureSlider*>(child))
            timers.push_back(slider);
    timers.push_back(helpPanel.get());
    timers.push_back(sanityDisplay.get());
    timers.push_back(sanityText.get());
    timers.push_back(this);
    return timers;
}

void SpoolieAudioProcessorEditor::windowMappingChanged()
{
    auto* gate = dynamic_cast<PaintGate*>(getCachedComponentImage());
    if (!mapWatch->isMapped())
    {
        // Unmapped is how such a host closes the window: nothing ticks until
        // it is mapped again, and a slider held there has lost its release.
        for (auto* timer : allTimers())
            if (timer->isTimerRunning())
            {
                stoppedTimers.emplace_back(timer, timer->getTimerInterval());
                timer->stopTimer();
            }
        for (auto* child : getChildren())
            if (auto* slider = dynamic_cast<TextureSlider*>(child))
                slider->windowHidden();
        if (gate != nullptr)
            gate->setOpen(false);
        return;
    }
    if (stoppedTimers.empty())
        return;
    // Catch up before the first frame: every slider takes its parameter, then
    // one refresh tick brings the switches, overlays, displays and a changed
    // layout file; opening the gate repaints the whole window with them.
    for (auto* child : getChildren())
        if (auto* slider = dynamic_cast<TextureSlider*>(child))
            slider->timerCallback();
    timerCallback();
    if (gate != nullptr)
        gate->setOpen(true);
    for (const auto& [timer, period] : stoppedTimers)
        timer->startTimer(period);
    stoppedTimers.clear();
}

// Members go in reverse order (every child before the look-and-feel); the
// timer base stops the refresh timer after them.
SpoolieAudioProcessorEditor::~SpoolieAudioProcessorEditor() = default;

void SpoolieAudioProcessorEditor::addSlider(const SliderSetup& setup)
{
    auto& slider = this->*(setup.slider);
    slider = std::make_unique<TextureSlider>(audioProcessor.*(setup.parameter), setup.doubleClickValue, setup.interval,
                                             setup.style);
    slider->setFilmstrip(embeddedImage(setup.filmstrip, setup.filmstripSize), setup.frames);
    slider->setLookAndFeel(&lookAndFeel);
    if (setup.skewMidPoint > 0.0)
        slider->setSkewFactorFromMidPoint(setup.skewMidPoint);
    if (setup.glitchThumb)
        slider->thumbWidth = kGlitchThumbWidth;
    slider->timerCallback(); // shows the parameter now, not after the first poll
    slider->setComponentID(setup.key);
    if (setup.shadow != nullptr)
        slider->setOnValueChange(shadowFollower(*slider, *(this->*(setup.shadow))));
    addAndMakeVisible(*slider);
}

void SpoolieAudioProcessorEditor::addSwitch(QuillImageButton& button, const char* key, bool on)
{
    button.setWantsKeyboardFocus(true);
    button.setClickingTogglesState(true);
    button.setComponentID(key);
    button.setToggleState(on, juce::dontSendNotification);
    button.addListener(this);
    addAndMakeVisible(button);
}

void SpoolieAudioProcessorEditor::paint(juce::Graphics& g)
{
    // The picture is opaque (RGB): where it covers the area being painted 1:1
    // the fill would be drawn over at once, so it is left out there. Scaled,
    // the picture's edges blend with what lies beneath.
    const auto clip = g.getClipBounds();
    const bool coveredOneToOne = backgroundImage.getFormat() == juce::Image::RGB
                                 && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f
                                 && backgroundImage.getBounds().contains(clip);
    if (!coveredOneToOne)
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    // Only the part under the clip: the renderer masks a drawn image with the
    // clip line by line over the image's whole height, which for the small
    // areas the animated children repaint every 16 ms costs more than the
    // copy. Same pixels, copied 1:1.
    const auto area = clip.getIntersection(backgroundImage.getBounds());
    if (!area.isEmpty())
        g.drawImageAt(backgroundImage.getClippedImage(area), area.getX(), area.getY());
}

void SpoolieAudioProcessorEditor::paintOverChildren(juce::Graphics& g)
{
    if (layout.statusMessage.empty())
        return;
    g.setColour(juce::Colour(0xffff0000));
    g.drawText(juce::String::fromUTF8(layout.statusMessage.c_str()), juce::Rectangle<float>(0.0f, 0.0f, 300.0f, 50.0f),
               juce::Justification::verticallyCentred, true);
}

void SpoolieAudioProcessorEditor::resized()
{
    layout.place(*this, [](juce::Component& child, const EditorLayout::Placement& placement) {
        if (auto* slider = dynamic_cast<TextureSlider*>(&child))
            slider->imageOffset = placement.imageOffset;
        else if (auto* button = dynamic_cast<QuillImageButton*>(&child))
            button->setHitbox(placement.hitbox.getX(), placement.hitbox.getY(), placement.hitbox.getWidth(),
                              placement.hitbox.getHeight());
    });
}

void SpoolieAudioProcessorEditor::parseLayout(std::string text)
{
    layout.load(text);
    for (int i = 0; i < kHelpTextCount; ++i)
        helpPanel->setHelpText(i, layout.helpTexts[size_t(i)]);
}

void SpoolieAudioProcessorEditor::updateGlitchEnabled(bool repaintNow)
{
    const bool on = glitchMaybeButton.getToggleState();
    for (auto* slider : {glitchLengthSlider.get(), glitchCenterSlider.get(), glitchWidthSlider.get(),
                         glitchProbSlider.get()})
        slider->setVisible(on);
    glitchDisableOverlay->setVisible(!on);
    for (auto& readout : glitchReadouts)
        readout->setVisible(on);
    if (repaintNow)
        repaint();
}

bool SpoolieAudioProcessorEditor::isInterestedInFileDrag(const juce::StringArray& files)
{
    return !files.isEmpty();
}

void SpoolieAudioProcessorEditor::fileDragEnter(const juce::StringArray&, int, int) {}

void SpoolieAudioProcessorEditor::fileDragExit(const juce::StringArray&) {}

void SpoolieAudioProcessorEditor::filesDropped(const juce::StringArray& files, int, int)
{
    auto accepted = LayoutFiles::acceptDrop(files);
    if (!accepted)
        return;
    audioProcessor.layoutFile = std::move(accepted->watch);
    parseLayout(std::move(accepted->text));
    resized();
    repaint();
}

void SpoolieAudioProcessorEditor::reloadLayoutFileIfChanged()
{
    auto* watch = audioProcessor.layoutFile.get();
    auto text = LayoutFiles::changedText(watch);
    if (!text)
        return;
    parseLayout(std::move(*text));
    resized();
    repaint();
    // A time that cannot be read now keeps the old one, so the next readable
    // tick reloads again.
    watch->refreshTime();
}

void SpoolieAudioProcessorEditor::timerCallback()
{
    // Where the window's mapping is not watched, the tick still runs while
    // the window cannot be seen, and only its repaints are held back.
    if (mapWatch == nullptr || !mapWatch->isWatching())
        if (auto* gate = dynamic_cast<PaintGate*>(getCachedComponentImage()))
            gate->setOpen(isWindowViewable(*this));

    reloadLayoutFileIfChanged();

    const bool glitchOn = audioProcessor.glitchEnable->getIndex() != 0;
    glitchMaybeButton.setToggleState(glitchOn, juce::dontSendNotification);
    if (glitchOn)
    {
        // While the glitch is off the readouts keep their last digits.
        glitchReadouts[0]->setValue(float(glitchLengthSlider->getValue()));
        glitchReadouts[1]->setValue(float(glitchProbSlider->getValue()));
        glitchReadouts[2]->setValue(float(glitchCenterSlider->getValue()));
        glitchReadouts[3]->setValue(float(glitchWidthSlider->getValue()));
    }
    if (glitchOn != glitchLengthSlider->isVisible())
        updateGlitchEnabled(true);

    selfCareStyleButton.setToggleState(audioProcessor.selfCareStyle->getIndex() == 0, juce::dontSendNotification);
    qualtyEnableButton.setToggleState(audioProcessor.qualityEnable->getIndex() == 1, juce::dontSendNotification);
    setVisibleIfChanged(qualtyOffOverlay, qualtyEnableButton.getToggleState());

    if (helpButton.getToggleState())
    {
        refreshHelpMode(glitchOn);
    }
    else
    {
        setVisibleIfChanged(*helpPanel, false);
        for (auto& tip : toolTips)
            setVisibleIfChanged(*tip, false);
        setVisibleIfChanged(qualityTooltipRing, false);
    }

    sanityDisplay->value = positionOf(*selfCareSlider);
    qualtyReadout->setValue(positionOf(*qualtyKnob));
    tank->setValues(positionOf(*desyncLowSlider), positionOf(*desyncMidSlider), positionOf(*desyncHighSlider),
                    positionOf(*dltaKnob), positionOf(*rateKnob));
}

void SpoolieAudioProcessorEditor::refreshHelpMode(bool glitchOn)
{
    // A held button keeps the row, so a control being dragged keeps its
    // tooltip and page wherever the mouse goes.
    if (!juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        hoveredRow = HelpMode::rowUnderPoint(layout.componentHoverAreas, helpRowKeys(),
                                             getLocalPoint(nullptr, juce::Desktop::getMousePosition()));

    bool shown = false;
    juce::Component* shownTip = nullptr;
    if (hoveredRow >= 0)
    {
        const auto& row = kHelpControlTable[size_t(hoveredRow)];
        juce::String text;
        auto* control = findChildWithID(row.componentName);
        if (auto* slider = dynamic_cast<juce::Slider*>(control))
            text = HelpMode::sliderText(slider->getValue(), row.decimals, juce::String(row.unitSuffix));
        else if (auto* button = dynamic_cast<juce::Button*>(control))
            text = HelpMode::buttonText(button->getComponentID(), button->getToggleState());
        toolTips[size_t(hoveredRow)]->setText(text);

        if (glitchOn || hoveredRow < kFirstGlitchSliderRow || hoveredRow > kLastGlitchSliderRow)
        {
            shown = true;
            shownTip = hoveredRow == kQualityKnobRow ? static_cast<juce::Component*>(&qualityTooltipRing)
                                                     : toolTips[size_t(hoveredRow)].get();
            setVisibleIfChanged(*shownTip, true);
            helpPanel->setParam(hoveredRow);
        }
    }
    for (auto& tip : toolTips)
        if (tip.get() != shownTip)
            setVisibleIfChanged(*tip, false);
    if (shownTip != &qualityTooltipRing)
        setVisibleIfChanged(qualityTooltipRing, false);

    if (!shown)
        helpPanel->setParam(kHelpDefaultRow);
    setVisibleIfChanged(*helpPanel, true);
}

void SpoolieAudioProcessorEditor::buttonClicked(juce::Button* button)
{
    if (button == &buyButton)
    {
        kMerchLink.launchInDefaultBrowser();
    }
    else if (button == &helpButton)
    {
        audioProcessor.helpVisible = helpButton.getToggleState();
        helpPanel->setVisible(audioProcessor.helpVisible);
        repaint();
    }
    else if (button == &glitchMaybeButton)
    {
        setChoiceAsGesture(*audioProcessor.glitchEnable, glitchMaybeButton.getToggleState() ? 1 : 0);
    }
    else if (button == &selfCareStyleButton)
    {
        setChoiceAsGesture(*audioProcessor.selfCareStyle, selfCareStyleButton.getToggleState() ? 0 : 1);
    }
    else if (button == &qualtyEnableButton)
    {
        setChoiceAsGesture(*audioProcessor.qualityEnable, qualtyEnableButton.getToggleState() ? 1 : 0);
    }
}

void SpoolieAudioProcessorEditor::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        return;
    auto menu = ContextMenu::build(audioProcessor.helpVisible, lookAndFeel);
    // The host may close the window while the menu runs its modal loop.
    juce::Component::SafePointer<SpoolieAudioProcessorEditor> self(this);
    const int chosen = menu.show();
    if (self != nullptr)
        menuItemChosen(chosen);
}

void SpoolieAudioProcessorEditor::menuItemChosen(int itemId)
{
    switch (itemId)
    {
    case ContextMenu::resetAllToDefault:
        audioProcessor.resetRequested.exchange(true);
        break;
    case ContextMenu::randomiseAll:
        audioProcessor.randomiseRequested.exchange(true);
        break;
    case ContextMenu::toggleHelp:
        helpButton.setToggleState(!helpButton.getToggleState(), juce::dontSendNotification);
        buttonClicked(&helpButton);
        break;
    default:
        if (const auto* link = ContextMenu::linkFor(itemId))
            link->launchInDefaultBrowser();
        break;
    }
}
