#include "editor/SpoolieAudioProcessorEditor.h"

#include "editor/ContextMenu.h"
#include "editor/EditorChildTable.h"
#include "editor/EditorLinks.h"
#include "editor/EmbeddedTypefaces.h"
#include "editor/HelpControlTable.h"
#include "editor/HelpMode.h"
#include "editor/HelpRowKeys.h"
#include "editor/LayoutFiles.h"
#include "editor/PaintGate.h"
#include "editor/ShadowFollower.h"
#include "editor/SliderTable.h"
#include "editor/WindowViewability.h"

#include <VarnokBinaryData.h>

#include <string_view>
#include <unordered_map>

namespace
{
constexpr int kRefreshIntervalMs = 16;
// Its help row shows the ring in place of its tooltip.
constexpr std::string_view kRingedControl = "Qualty Knob";

// A control that the glitch switch hides has no tooltip and no page while
// the glitch is off.
bool hiddenWhileGlitchOff(std::string_view key)
{
    const auto* row = findEditorChildRow(key);
    return row != nullptr && row->glitch == GlitchVisibility::whileOn;
}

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

juce::String SpoolieAudioProcessorEditor::buildLabelText(juce::AudioProcessor::WrapperType wrapperType)
{
    // The editor's own build number (not the plug-in's version) and the format.
    switch (wrapperType)
    {
    case juce::AudioProcessor::wrapperType_VST:
        return "v1.03.288 VST";
    case juce::AudioProcessor::wrapperType_VST3:
        return "v1.03.288 VST3";
    case juce::AudioProcessor::wrapperType_AudioUnit:
    case juce::AudioProcessor::wrapperType_AudioUnitv3:
        return "v1.03.288 AU";
    case juce::AudioProcessor::wrapperType_AAX:
        return "v1.03.288 AAX";
    default:
        return "v1.03.288 ";
    }
}

SpoolieAudioProcessorEditor::SpoolieAudioProcessorEditor(SpoolieAudioProcessor& processor)
    : juce::AudioProcessorEditor(processor), audioProcessor(processor), layout(helpRowKeys())
{
    namespace B = BinaryData;

    // The panel takes the help texts during the first parse.
    helpPanel = std::make_unique<HelpPanel>();
    parseLayout(EditorLayout::defaultDocument());

    mainFont = juce::Font(EmbeddedTypefaces::printChar21());
    mainFont.setHeight(10.0f);
    labelFont = juce::Font("arial", 10.0f, juce::Font::plain);

    // Each child is made and set up by its kind; the child table then adds
    // them all, in stacking order.
    std::unordered_map<std::string_view, juce::Component*> made;

    for (const auto& row : sliderShadowTable())
    {
        auto& shadow = this->*(row.member);
        shadow = std::make_unique<SliderShadow>(embeddedImage(row.image, row.imageSize));
        made[row.key] = shadow.get();
    }

    setButtonImages(helpButton, embeddedImage(B::help_off_png, B::help_off_pngSize),
                    embeddedImage(B::help_on_png, B::help_on_pngSize));
    helpButton.setClickingTogglesState(true);
    helpButton.setToggleState(audioProcessor.helpVisible, juce::dontSendNotification);
    helpButton.setWantsKeyboardFocus(false);
    helpButton.addListener(this);
    made["Help Button"] = &helpButton;

    setButtonImages(buyButton, embeddedImage(B::buy_off_png, B::buy_off_pngSize),
                    embeddedImage(B::buy_on_png, B::buy_on_pngSize));
    buyButton.setWantsKeyboardFocus(false);
    buyButton.addListener(this);
    made["Buy Button"] = &buyButton;

    setButtonImages(selfCareStyleButton, embeddedImage(B::selfcarestyle_up_png, B::selfcarestyle_up_pngSize),
                    embeddedImage(B::selfcarestyle_down_png, B::selfcarestyle_down_pngSize));
    setUpSwitch(selfCareStyleButton, audioProcessor.selfCareStyle->getIndex() == 0);
    made["Self Care Style"] = &selfCareStyleButton;
    setButtonImages(qualtyEnableButton, embeddedImage(B::filterenable_up_png, B::filterenable_up_pngSize),
                    embeddedImage(B::filterenable_down_png, B::filterenable_down_pngSize));
    setUpSwitch(qualtyEnableButton, audioProcessor.qualityEnable->getIndex() == 1);
    made["Qualty Enable"] = &qualtyEnableButton;
    setButtonImages(glitchMaybeButton, embeddedImage(B::glitch_off_png, B::glitch_off_pngSize),
                    embeddedImage(B::glitch_on_png, B::glitch_on_pngSize));
    setUpSwitch(glitchMaybeButton, audioProcessor.glitchEnable->getIndex() == 1);
    made["Glitch Maybe Button"] = &glitchMaybeButton;

    for (const auto& row : sliderTable())
    {
        auto& slider = this->*(row.member);
        slider = makeTextureSlider(row, audioProcessor, lookAndFeel);
        made[row.key] = slider.get();
    }
    // The follower runs once as it is installed, so each shadow starts where
    // its fader's thumb is.
    for (const auto& row : sliderShadowTable())
        if (const auto* followed = findSliderRow(row.sliderKey))
        {
            auto& fader = *(this->*(followed->member));
            fader.setOnValueChange(shadowFollower(fader, *(this->*(row.member))));
        }

    sanityDisplay = std::make_unique<SanityDisplay>();
    sanityText = std::make_unique<SanityText>(mainFont);
    qualtyReadout = std::make_unique<QualtyReadout>();
    made["Sanity Screen"] = sanityDisplay.get();
    made["Sanity Text"] = sanityText.get();
    made["Qualty Readout"] = qualtyReadout.get();

    qualtyOffOverlay.setImage(embeddedImage(B::filter_off_overlay_png, B::filter_off_overlay_pngSize));
    made["Qualty Off Overlay"] = &qualtyOffOverlay;
    qualityTooltipRing.setImage(embeddedImage(B::qualty_tooltip_custom_png, B::qualty_tooltip_custom_pngSize));
    made["Quality Tooltip Ring"] = &qualityTooltipRing;

    tank = std::make_unique<Tank>();
    made["Tank"] = tank.get();

    const char* const readoutKeys[] = {"Glitch Length Readout", "Glitch Prob Readout", "Glitch Center Readout",
                                       "Glitch Width Readout"};
    for (int i = 0; i < 4; ++i)
    {
        auto& readout = glitchReadouts[size_t(i)];
        readout = std::make_unique<GlitchNumber>(i);
        made[readoutKeys[i]] = readout.get();
    }

    buildLabel = std::make_unique<juce::Label>("Build String", buildLabelText(audioProcessor.wrapperType));
    buildLabel->setJustificationType(juce::Justification::right);
    buildLabel->setFont(labelFont);
    made["Build String"] = buildLabel.get();

    glitchDisableOverlay = std::make_unique<juce::ImageComponent>();
    glitchDisableOverlay->setImage(embeddedImage(B::glitchdisabledoverlay_png, B::glitchdisabledoverlay_pngSize));
    made["Glitch Disable Overlay"] = glitchDisableOverlay.get();

    made["Help Panel"] = helpPanel.get();

    toolTips.resize(kHelpControlTable.size());
    for (size_t row = 0; row < toolTips.size(); ++row)
    {
        toolTips[row] = std::make_unique<ToolTip>(mainFont);
        made[kHelpControlTable[row].tooltipKey] = toolTips[row].get();
    }

    for (const auto& row : editorChildRows())
    {
        const auto found = made.find(row.key);
        jassert(found != made.end()); // every row has its component
        if (found == made.end())
            continue;
        auto& child = *found->second;
        child.setComponentID(row.key);
        if (!row.takesClicks)
            child.setInterceptsMouseClicks(false, false);
        if (row.shown)
            addAndMakeVisible(child);
        else
            addChildComponent(child);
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

void SpoolieAudioProcessorEditor::setUpSwitch(QuillImageButton& button, bool on)
{
    button.setWantsKeyboardFocus(true);
    button.setClickingTogglesState(true);
    button.setToggleState(on, juce::dontSendNotification);
    button.addListener(this);
}

void SpoolieAudioProcessorEditor::paint(juce::Graphics& g)
{
    // The picture is opaque (RGB): where it covers the area being painted 1:1
    // the fill would be drawn over at once, so it is left out there. Scaled,
    // the picture's edges blend with what lies beneath.
    const auto clip = g.getClipBounds();
    const bool coveredOneToOne = backgroundImage.getFormat() == juce::Image::RGB &&
                                 g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f &&
                                 backgroundImage.getBounds().contains(clip);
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
    layout.place(*this,
                 [](juce::Component& child, const EditorLayout::Placement& placement)
                 {
                     if (auto* slider = dynamic_cast<TextureSlider*>(&child))
                         slider->imageOffset = placement.imageOffset;
                     else if (auto* button = dynamic_cast<QuillImageButton*>(&child))
                         button->setHitbox(placement.hitbox.getX(), placement.hitbox.getY(),
                                           placement.hitbox.getWidth(), placement.hitbox.getHeight());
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
    for (const auto& row : kEditorChildTable)
        if (row.glitch != GlitchVisibility::fixed)
            if (auto* child = findChildWithID(row.key))
                child->setVisible(on == (row.glitch == GlitchVisibility::whileOn));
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

        if (glitchOn || !hiddenWhileGlitchOff(row.componentName))
        {
            shown = true;
            shownTip = row.componentName == kRingedControl ? static_cast<juce::Component*>(&qualityTooltipRing)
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
