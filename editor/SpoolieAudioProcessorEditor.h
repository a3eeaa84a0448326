#pragma once

// The plug-in's window: a fixed-size picture covered by 55 children (film-strip
// sliders and knobs, image switches, animated displays, overlays, the build
// label, the help panel and one tooltip per help row), placed by the layout
// document. It follows the processor by polling on a 16 ms timer and changes
// parameters only as host gestures. Message thread only.

#include "editor/ClockedTimer.h"
#include "editor/EditorLayout.h"
#include "editor/GlitchNumber.h"
#include "editor/HelpPanel.h"
#include "editor/LookAndFeel_Quillon.h"
#include "editor/QualtyReadout.h"
#include "editor/QuillImageButton.h"
#include "editor/SanityDisplay.h"
#include "editor/SanityText.h"
#include "editor/SliderShadow.h"
#include "editor/SliderTable.h"
#include "editor/Tank.h"
#include "editor/TextureSlider.h"
#include "editor/ToolTip.h"
#include "editor/WindowMapWatch.h"
#include "processor/SpoolieAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class SpoolieAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public ClockedTimer,
                                    public juce::Button::Listener,
                                    public juce::FileDragAndDropTarget
{
  public:
    // Called only by SpoolieAudioProcessor::createEditor. Every editor starts
    // from the embedded layout, whatever file an earlier one was given.
    explicit SpoolieAudioProcessorEditor(SpoolieAudioProcessor& processor);
    ~SpoolieAudioProcessorEditor() override;

    // A right-click on the window itself (not on a control) opens the menu.
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    // The layout failure message, in red at the top left.
    void paintOverChildren(juce::Graphics& g) override;
    // Places every child from the layout in force.
    void resized() override;

    // Every 16 ms: reloads a changed layout file, mirrors the three switches,
    // runs help mode and feeds the displays. While the host keeps the window
    // unmapped, neither this tick nor any of the children's timers runs.
    void timerCallback() override;

    void buttonClicked(juce::Button* button) override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    // Applies and watches the first file when it is a layout document.
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // Uses the document whole, or the embedded default with the failure
    // message; hands the help texts to the panel either way.
    void parseLayout(std::string text);
    // Shows the glitch controls while the glitch switch is on, the overlay
    // that covers them while it is off.
    void updateGlitchEnabled(bool repaintNow);
    // Re-applies the watched layout file when its last-write time changed.
    void reloadLayoutFileIfChanged();
    // One help-mode step: the row under the mouse gets its tooltip and page.
    void refreshHelpMode(bool glitchOn);
    // Acts on what the context menu returned (0: dismissed).
    void menuItemChosen(int itemId);

    // "v1.03.288 " followed by the name of the plug-in format.
    static juce::String buildLabelText(juce::AudioProcessor::WrapperType wrapperType);

    const EditorLayout& getLayout() const noexcept { return layout; }
    int getHoveredRow() const noexcept { return hoveredRow; }

  private:
    // The slider tables bind their rows to the members below.
    friend const std::array<SliderRow, kSliderCount>& sliderTable();
    friend const std::array<SliderShadowRow, kSliderShadowCount>& sliderShadowTable();
    void setUpSwitch(QuillImageButton& button, bool on);
    // The host unmapped or mapped the window again.
    void windowMappingChanged();
    // Every timer of the editor and its children, in the order they started.
    std::vector<ClockedTimer*> allTimers();

    SpoolieAudioProcessor& audioProcessor;
    LookAndFeel_Quillon lookAndFeel; // outlives every child that draws with it
    // The layout tables (component rectangles, hitboxes, hover areas, child
    // rectangles), the status message and the window size.
    EditorLayout layout;
    juce::Image backgroundImage;
    std::unique_ptr<QualtyReadout> qualtyReadout;
    std::unique_ptr<Tank> tank;
    std::unique_ptr<TextureSlider> selfCareSlider;
    QuillImageButton selfCareStyleButton{juce::String()};
    QuillImageButton qualtyEnableButton{juce::String()};
    std::unique_ptr<TextureSlider> desyncLowSlider;
    std::unique_ptr<TextureSlider> desyncMidSlider;
    std::unique_ptr<TextureSlider> desyncHighSlider;
    std::unique_ptr<TextureSlider> dltaKnob;
    std::unique_ptr<TextureSlider> shortKnob;
    std::unique_ptr<TextureSlider> qualtyKnob;
    std::unique_ptr<TextureSlider> distortionKnob;
    std::unique_ptr<TextureSlider> rateKnob;
    std::unique_ptr<TextureSlider> noiseKnob;
    std::unique_ptr<TextureSlider> decodeKnob;
    QuillImageButton glitchMaybeButton{juce::String()};
    std::unique_ptr<TextureSlider> glitchLengthSlider;
    std::unique_ptr<TextureSlider> glitchCenterSlider;
    std::unique_ptr<TextureSlider> glitchWidthSlider;
    std::unique_ptr<TextureSlider> glitchProbSlider;
    std::unique_ptr<juce::ImageComponent> glitchDisableOverlay;
    std::array<std::unique_ptr<GlitchNumber>, 4> glitchReadouts; // Length, Prob, Center, Width
    std::unique_ptr<SliderShadow> desyncLowShadow;
    std::unique_ptr<SliderShadow> desyncMidShadow;
    std::unique_ptr<SliderShadow> desyncHighShadow;
    std::unique_ptr<SliderShadow> selfCareShadow;
    juce::Font mainFont;
    juce::Font labelFont;
    QuillImageButton helpButton{juce::String()};
    QuillImageButton buyButton{juce::String()};
    std::unique_ptr<SanityDisplay> sanityDisplay;
    std::unique_ptr<SanityText> sanityText;
    std::unique_ptr<juce::Label> buildLabel;
    std::vector<std::unique_ptr<ToolTip>> toolTips; // one per help row
    std::unique_ptr<HelpPanel> helpPanel;
    juce::ImageComponent qualityTooltipRing;
    int hoveredRow = -1;
    juce::ImageComponent qualtyOffOverlay;
    // The timers stopped while the window is unmapped, with their periods.
    std::vector<std::pair<ClockedTimer*, int>> stoppedTimers;
    // Last, so that it goes first: nothing is told of the window after the
    // children are gone.
    std::unique_ptr<WindowMapWatch> mapWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpoolieAudioProcessorEditor)
};
