// The editor window of each Windows deliverable, opened under Wine as a host
// opens it: a desktop window of the fixed 608 x 773 size that paints, closes
// and opens again. (The Linux host tests also compare what the window shows.)
#include "../host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
template <typename Deliverable>
void opensAtItsFixedSize()
{
    auto plugin = Deliverable::load();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE(opening);
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getWidth(), 608);
        EXPECT_EQ(editor->getHeight(), 773);

        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0);
        editor->setVisible(true);
        ASSERT_NE(editor->getPeer(), nullptr);
        pumpMessagesUntil([] { return false; }, 300); // the first paints and timer ticks
        EXPECT_TRUE(editor->isShowing());
        EXPECT_EQ(editor->getPeer()->getBounds().getWidth(), 608);
        EXPECT_EQ(editor->getPeer()->getBounds().getHeight(), 773);

        editor->processor.editorBeingDeleted(editor.get()); // as a host does before deleting it
    }
}
} // namespace

TEST(WineEditor, Vst3OpensAtItsFixedSize)
{
    opensAtItsFixedSize<HostedVst3>();
}

TEST(WineEditor, Vst2OpensAtItsFixedSize)
{
    opensAtItsFixedSize<HostedVst2>();
}
