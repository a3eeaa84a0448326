// The right-click menu's items, the colours it draws with, and its links.

#include "editor/ContextMenu.h"
#include "editor/EditorLinks.h"

#include <gtest/gtest.h>

namespace
{
// One top-level menu entry reduced to what the tests compare; a submenu entry keeps only the fact
// that it has one, and its own items are read separately.
struct Row
{
    int id; // 0: separator
    juce::String text;
    bool enabled;
    bool subMenu;
};

// Walks the menu in order with JUCE's item iterator, which by default stays on the top level, so a
// submenu counts as one row. Each item is also checked to carry no tick, image or shortcut text,
// which a Row does not record.
std::vector<Row> rowsOf(const juce::PopupMenu& menu)
{
    std::vector<Row> rows;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_FALSE(item.isTicked);
        EXPECT_EQ(item.image, nullptr);
        EXPECT_TRUE(item.shortcutKeyDescription.isEmpty());
        rows.push_back({item.itemID, item.text, item.isEnabled, item.subMenu != nullptr});
    }
    return rows;
}

// ASSERT_EQ ends the function on a size mismatch, so the indexing below stays in range;
// SCOPED_TRACE tags each failure with the row index.
void expectRows(const std::vector<Row>& actual, const std::vector<Row>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_EQ(actual[i].enabled, expected[i].enabled);
        EXPECT_EQ(actual[i].subMenu, expected[i].subMenu);
    }
}
} // namespace

TEST(ContextMenu, ItemsTopToBottom)
{
    // Both help states must give the same rows; only item 6's text changes, from Help to Close
    // Help.
    for (const bool help : {false, true})
    {
        SCOPED_TRACE(help);
        juce::LookAndFeel_V4 lookAndFeel;
        const auto menu = ContextMenu::build(help, lookAndFeel);
        expectRows(rowsOf(menu), {
                                     {1, "Reset All to Default", true, false},
                                     {2, "Fuck Me Up", true, false},
                                     {3, "Report to authorities", false, false},
                                     {0, "", true, false},
                                     {4, "Make Plugin Suck Less", false, false},
                                     {5, "Neural Net sigils", false, false},
                                     {0, "", true, false},
                                     {6, help ? "Close Help" : "Help", true, false},
                                     {0, "", true, false},
                                     {0, "Software We Use", true, true},
                                 });

        juce::PopupMenu::MenuItemIterator it(menu);
        // Steps to the first item that has a submenu; the condition does the stepping, so the body
        // is empty and the iterator is left on that item.
        while (it.next() && it.getItem().subMenu == nullptr)
        {
        }
        ASSERT_NE(it.getItem().subMenu, nullptr);
        expectRows(rowsOf(*it.getItem().subMenu), {
                                                      {9, "Font 'Hack' from Source Foundry", true, false},
                                                      {10, "JUCE", true, false},
                                                      {11, "FFTW", true, false},
                                                      {12, "VST by Steinberg", true, false},
                                                  });
    }
}

TEST(ContextMenu, SetsItsColoursOnTheLookAndFeel)
{
    juce::LookAndFeel_V4 lookAndFeel;
    // The returned menu is dropped: only what build writes into the given look-and-feel is
    // checked.
    ContextMenu::build(false, lookAndFeel);
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::backgroundColourId), juce::Colour(0xff454545));
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId), juce::Colour(0xff202020));
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::textColourId), juce::Colour(0xfff8f8ff));
}

TEST(ContextMenu, CreditItemsOpenTheirPages)
{
    EXPECT_EQ(ContextMenu::linkFor(9), &kHackFontLink);
    EXPECT_EQ(ContextMenu::linkFor(10), &kJuceLink);
    EXPECT_EQ(ContextMenu::linkFor(11), &kFftwLink);
    EXPECT_EQ(ContextMenu::linkFor(12), &kSteinbergLink);
    // Ids around the credit range give null: 0 for separators, the ordinary items 1, 2 and 6, then
    // 8, 13 just past the submenu ids, and -1.
    for (int id : {0, 1, 2, 6, 8, 13, -1})
        EXPECT_EQ(ContextMenu::linkFor(id), nullptr) << id;
    // The merch link gets the same form checks as the four credit links.
    for (const auto* link : {&kHackFontLink, &kJuceLink, &kFftwLink, &kSteinbergLink, &kMerchLink})
    {
        EXPECT_TRUE(link->isWellFormed()) << link->toString(false);
        EXPECT_TRUE(link->toString(false).startsWith("https://")) << link->toString(false);
    }
    EXPECT_EQ(kFftwLink.getDomain(), "www.fftw.org");
    EXPECT_EQ(kMerchLink.getDomain(), "quillonworks.example");
}
