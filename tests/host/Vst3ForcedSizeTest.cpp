// Sizes a VST3 host forces on the fixed-size editor through IPlugView::onSize:
// anything but the editor's own size (at the current content scale) is
// refused and leaves the editor as it is, whether the view is attached to a
// window or not; huge sizes used to make an image to match and crash.
#include "RawVst3Effect.h"

#if JUCE_LINUX
#include "ParentXWindow.h"
#endif

#include <gtest/gtest.h>

#include <string>

namespace
{
struct ForcedSize
{
    Steinberg::int32 width, height;
};

const ForcedSize kForcedSizes[] = {
    {100000, 100000}, {65536, 65536}, {32767, 32767}, {-500, -500}, {0, 0},
    {4096, 4096},     {608, 774},     {610, 773},     {773, 608},
};

Steinberg::tresult forceSize(Steinberg::IPlugView& view, Steinberg::int32 width, Steinberg::int32 height)
{
    Steinberg::ViewRect rect{0, 0, width, height};
    return view.onSize(&rect);
}

void expectForcedSizesRefused(RawVst3Effect& plugin, const std::string& ownSize, const char* when)
{
    auto& view = *plugin.editorView();
    for (const auto& size : kForcedSizes)
    {
        EXPECT_EQ(forceSize(view, size.width, size.height), Steinberg::kResultFalse)
            << when << ": " << size.width << " x " << size.height;
        EXPECT_EQ(plugin.editorSize(), ownSize) << when << " after " << size.width << " x " << size.height;
    }
    // A rectangle that is not at the origin, of a huge size.
    Steinberg::ViewRect offset{-70000, -70000, 70000, 70000};
    EXPECT_EQ(view.onSize(&offset), Steinberg::kResultFalse) << when;
    EXPECT_EQ(plugin.editorSize(), ownSize) << when;
}
} // namespace

TEST(Vst3ForcedSize, OnlyTheEditorsOwnSizeIsTaken)
{
    RawVst3Effect plugin;
    ASSERT_TRUE(plugin.isReady());
    ASSERT_NE(plugin.editorView(), nullptr);
    ASSERT_EQ(plugin.editorSize(), "608 x 773");
    auto& view = *plugin.editorView();

    expectForcedSizesRefused(plugin, "608 x 773", "unattached");
    EXPECT_EQ(forceSize(view, 608, 773), Steinberg::kResultTrue);

    // At a content scale of 2 the own size is twice as large, and the unscaled one is refused.
    plugin.setContentScale(2.0f);
    ASSERT_EQ(plugin.editorSize(), "1216 x 1546");
    EXPECT_EQ(forceSize(view, 1216, 1546), Steinberg::kResultTrue);
    EXPECT_EQ(forceSize(view, 608, 773), Steinberg::kResultFalse);
    EXPECT_EQ(plugin.editorSize(), "1216 x 1546");
    plugin.setContentScale(1.0f);
    ASSERT_EQ(plugin.editorSize(), "608 x 773");

#if JUCE_LINUX
    // In a host's window, where a forced size once reached JUCE's painting.
    ParentXWindow parent(608, 773);
    if (parent.id() == 0)
        GTEST_SKIP() << "no X display";
    ASSERT_EQ(view.attached(parent.nativeHandle(), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultTrue);
    expectForcedSizesRefused(plugin, "608 x 773", "attached");
    EXPECT_EQ(forceSize(view, 608, 773), Steinberg::kResultTrue);
    EXPECT_EQ(plugin.editorSize(), "608 x 773");
    EXPECT_EQ(view.removed(), Steinberg::kResultTrue);
#endif
}
