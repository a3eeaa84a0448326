/*
 * Builds the right-click menu from the two item tables: the main rows in order, a separator where
 * the id is 0, then a final separator and the credits sub-menu; linkFor maps a chosen credit id
 * back to its page.
 */
#include "editor/ContextMenu.h"

#include "editor/EditorLinks.h"

namespace ContextMenu
{
// The help row has no text of its own; build picks its label from helpVisible, so one table serves
// both modes.
const std::array<Item, 8> kMainItems{{
    {resetAllToDefault, "Reset All to Default", true},
    {randomiseAll, "Fuck Me Up", true},
    {reportToAuthorities, "Report to authorities", false},
    {0, nullptr, false},
    {makePluginSuckLess, "Make Plugin Suck Less", false},
    {neuralNetSigils, "Neural Net sigils", false},
    {0, nullptr, false},
    {toggleHelp, nullptr, true}, // kHelpText or kCloseHelpText
}};

const std::array<Item, 4> kCreditItems{{
    {hackFontCredit, "Font 'Hack' from Source Foundry", true},
    {juceCredit, "JUCE", true},
    {fftwCredit, "FFTW", true},
    {steinbergCredit, "VST by Steinberg", true},
}};

juce::PopupMenu build(bool helpVisible, juce::LookAndFeel& lookAndFeel)
{
    juce::PopupMenu credits;
    for (const auto& item : kCreditItems)
        credits.addItem(item.id, item.text, item.enabled, false);

    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    // The colours go on the shared lookAndFeel rather than on the menu, so they stay set on it
    // after build returns.
    lookAndFeel.setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xff454545));
    lookAndFeel.setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff202020));
    lookAndFeel.setColour(juce::PopupMenu::textColourId, juce::Colour(0xfff8f8ff));

    for (const auto& item : kMainItems)
    {
        // A row with id 0 becomes a separator; its text and enabled flag are ignored.
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addItem(item.id, item.text != nullptr ? item.text : (helpVisible ? kCloseHelpText : kHelpText),
                         item.enabled, false);
    }
    menu.addSeparator();
    menu.addSubMenu(kCreditsMenuText, credits, true);
    return menu;
}

const juce::URL* linkFor(int id)
{
    // Only the four credit ids have a page; dismissed and every main-menu id give null.
    switch (id)
    {
    case hackFontCredit:
        return &kHackFontLink;
    case juceCredit:
        return &kJuceLink;
    case fftwCredit:
        return &kFftwLink;
    case steinbergCredit:
        return &kSteinbergLink;
    default:
        return nullptr;
    }
}
} // namespace ContextMenu
