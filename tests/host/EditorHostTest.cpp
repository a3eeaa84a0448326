// The editor window as a host opens it, through each format's wrapper: a
// window of the fixed 608 x 773 size on the desktop, closed again. Until the
// editor is built in, the plug-in must say it has none.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
template <typename Deliverable>
void opensTheEditorAtItsFixedSize()
{
    auto plugin = Deliverable::load();
    ASSERT_NE(plugin, nullptr);
    if (!VARNOK_HAS_EDITOR)
    {
        EXPECT_FALSE(plugin->hasEditor());
        GTEST_SKIP() << "the plug-in has no editor yet";
    }
    ASSERT_TRUE(plugin->hasEditor());

    for (int opening = 0; opening < 2; ++opening) // a host opens and closes it again
    {
        SCOPED_TRACE(opening);
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getWidth(), 608);
        EXPECT_EQ(editor->getHeight(), 773);

        editor->setVisible(true);
        editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        ASSERT_NE(editor->getPeer(), nullptr);
        pumpMessagesUntil([] { return false; }, 200);
        EXPECT_EQ(editor->getWidth(), 608);
        EXPECT_EQ(editor->getHeight(), 773);
        editor->removeFromDesktop();
    }
}
} // namespace

TEST(EditorHost, Vst3OpensTheEditorAtItsFixedSize)
{
    opensTheEditorAtItsFixedSize<HostedVst3>();
}

TEST(EditorHost, Vst2OpensTheEditorAtItsFixedSize)
{
    opensTheEditorAtItsFixedSize<HostedVst2>();
}
