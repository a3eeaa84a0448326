#pragma once

// The editor's right-click menu: its items as data, the menu built from them,
// and the link each credit item opens. The editor shows it and acts on the
// chosen id.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace ContextMenu
{
enum ItemId
{
    dismissed = 0,
    resetAllToDefault = 1,
    randomiseAll = 2,
    reportToAuthorities = 3,
    makePluginSuckLess = 4,
    neuralNetSigils = 5,
    toggleHelp = 6,
    hackFontCredit = 9,
    juceCredit = 10,
    fftwCredit = 11,
    steinbergCredit = 12,
};

// One row of a menu; id 0 is a separator.
struct Item
{
    int id;
    const char* text;
    bool enabled;
};

// The main menu down to the help item; a separator and the credits sub-menu
// follow it. The help item's text depends on help mode.
extern const std::array<Item, 8> kMainItems;
constexpr const char* kHelpText = "Help";
constexpr const char* kCloseHelpText = "Close Help";
constexpr const char* kCreditsMenuText = "Software We Use";
extern const std::array<Item, 4> kCreditItems;

// The whole menu, drawn by `lookAndFeel`, which also takes the menu colours
// (they stay set on it).
juce::PopupMenu build(bool helpVisible, juce::LookAndFeel& lookAndFeel);

// The page a credit item opens, or null for any other id.
const juce::URL* linkFor(int id);
} // namespace ContextMenu
