// The help rows against the default layout: every row's control has a help
// text and a hover area there, every row's tooltip is placed by it, and no
// two rows share a key (help mode finds controls and tooltips by key).

#include "HelpPanelFixture.h"

#include <set>

TEST(HelpControlTable, EveryRowIsKnownToTheDefaultLayout)
{
    const auto doc = editor_test::defaultLayout();
    const auto& texts = doc["Help Text"];
    const auto& components = doc["Components"];
    for (size_t r = 0; r < kHelpControlTable.size(); ++r)
    {
        const auto& row = kHelpControlTable[r];
        SCOPED_TRACE(row.componentName);
        EXPECT_TRUE(texts.contains(row.componentName));
        ASSERT_TRUE(components.contains(row.componentName));
        EXPECT_TRUE(components[row.componentName].contains("hover"));
        ASSERT_TRUE(components.contains(row.tooltipKey)) << row.tooltipKey;
        EXPECT_TRUE(components[row.tooltipKey].contains("bounds"));
    }
    EXPECT_TRUE(texts.contains(kHelpDefaultTextKey));
    EXPECT_EQ(texts.size(), kHelpControlTable.size() + 1);
}

TEST(HelpControlTable, KeysAndTitlesAreDistinct)
{
    std::set<std::string> controls, tooltips, titles;
    for (const auto& row : kHelpControlTable)
    {
        controls.insert(row.componentName);
        tooltips.insert(row.tooltipKey);
        titles.insert(row.helpTitle);
        EXPECT_GE(row.decimals, 0);
    }
    titles.insert(kHelpDefaultTitle);
    EXPECT_EQ(controls.size(), kHelpControlTable.size());
    EXPECT_EQ(tooltips.size(), kHelpControlTable.size());
    EXPECT_EQ(titles.size(), kHelpControlTable.size() + 1);
}
