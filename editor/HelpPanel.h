#pragma once

// The in-window help page: a control's title, its help text from the layout
// document and its signal-flow diagram, or the "Default" page. The self-care
// rows fade their larger diagram in over the empty one, one step per paint.
// Message thread only: the editor, the layout parser and the panel's own
// 16 ms timer all call it there.

#include "dsp/SmoothFloat.h"
#include "editor/ClockedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>
#include <string>

class HelpPanel : public juce::Component, public ClockedTimer
{
  public:
    // Parses the background and the 19 diagrams once, adds the hidden
    // "Param Name Box" and "Text Box" children (the layout gives them their
    // bounds) and starts the 16 ms timer.
    HelpPanel();
    ~HelpPanel() override;

    // Shows help row `row` (0..17 a control, 18 the "Default" page). The row
    // already on show is left as it is: no text reload, no repaint. The first
    // call always loads its row's text, so the placeholder never stands under
    // row 0's title.
    void setParam(int row);

    // Stores the help text of row `index` (UTF-8) for the next time that row
    // is chosen; the page on show keeps its text, and nothing repaints.
    void setHelpText(int index, std::string text);

    void paint(juce::Graphics& g) override;

    // Snaps a fade that has nearly arrived and repaints the fading diagram
    // while a fade is under way; the fade itself steps in paint, once per
    // paint. Does nothing while hidden, which freezes the fade.
    void timerCallback() override;

    int getRow() const noexcept { return row; }
    const juce::String& getText() const noexcept { return text; }
    int getSelfCareRow() const noexcept { return selfCareRow; }
    const SmoothFloat& getSelfCareFade() const noexcept { return selfCareFade; }

  private:
    static constexpr int kDiagramCount = 19;

    void drawSelfCareDiagram(juce::Graphics& g, float opacity);
    // Panel areas outside which the title and the text put no pixel.
    juce::Rectangle<int> titleInkArea() const;
    juce::Rectangle<int> textInkArea() const;

    juce::Font font;
    int row = 0;
    juce::String text;
    std::unique_ptr<juce::Drawable> background;
    std::array<std::unique_ptr<juce::Drawable>, kDiagramCount> diagrams;
    SmoothFloat selfCareFade;
    std::map<int, std::string> helpTexts;
    juce::Component textBox;
    juce::Component nameBox;
    int selfCareRow = 16;
    bool pageChosen = false; // false until the first setParam replaces the placeholder

    // The two self-care diagrams rasterised once at 1:1 scale, so that a fade
    // step composites a picture instead of rendering the paths into a
    // transparency layer again (within one level of that layer's pixels).
    std::array<juce::Image, 2> selfCarePictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HelpPanel)
};
