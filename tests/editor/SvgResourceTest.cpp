// The signal-flow diagrams: each parses as a JUCE drawable at its view-box
// size (no width or height of its own) and uses only the elements the help
// panel's renderer is meant to see.

#include "ResourceCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Each parameter is one svgCatalogue entry, giving the embedded block and its expected viewBox
// string.
class SvgResource : public ::testing::TestWithParam<SvgCase>
{
};

std::unique_ptr<juce::XmlElement> parseXml(const ResourceRef& ref)
{
    // Reads the block as UTF-8 of exactly ref.size bytes. A failed parse returns null, which every
    // caller asserts against.
    return juce::XmlDocument::parse(juce::String::fromUTF8(ref.data, ref.size));
}

void collectTags(const juce::XmlElement& e, std::set<std::string>& tags)
{
    // Text nodes have no tag of their own, so they are skipped rather than recorded.
    if (e.isTextElement())
        return;
    tags.insert(e.getTagName().toStdString());
    // Depth-first recursion over child elements; the set keeps each tag name once.
    for (auto* child : e.getChildIterator())
        collectTags(*child, tags);
}
} // namespace

TEST_P(SvgResource, BlockIsTheCommittedFile)
{
    EXPECT_TRUE(blockMatchesFile(GetParam().ref));
}

TEST_P(SvgResource, HasOnlyItsViewBox)
{
    auto svg = parseXml(GetParam().ref);
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->getTagName(), "svg");
    // The viewBox is compared as an exact string, so spacing differences also fail.
    EXPECT_EQ(svg->getStringAttribute("viewBox"), GetParam().viewBox);
    // Without width or height, the drawable takes its size from the viewBox alone.
    EXPECT_FALSE(svg->hasAttribute("width"));
    EXPECT_FALSE(svg->hasAttribute("height"));
}

TEST_P(SvgResource, UsesOnlyAllowedElements)
{
    static const std::set<std::string> allowed{"svg", "title", "defs", "style", "g", "path", "polygon", "rect"};
    auto svg = parseXml(GetParam().ref);
    ASSERT_NE(svg, nullptr);
    std::set<std::string> tags;
    collectTags(*svg, tags);
    for (const auto& tag : tags)
        EXPECT_TRUE(allowed.count(tag) == 1) << "element <" << tag << ">";
    // At least one shape element must be present, so an image with only groups or styles fails.
    EXPECT_TRUE(tags.count("path") + tags.count("polygon") + tags.count("rect") > 0);
}

TEST_P(SvgResource, DrawsAtItsViewBoxWithEverythingInside)
{
    const auto& c = GetParam();
    auto drawable = juce::Drawable::createFromImageData(c.ref.data, (size_t)c.ref.size);
    // A null result here means the data did not parse into a composite drawable.
    auto* composite = dynamic_cast<juce::DrawableComposite*>(drawable.get());
    ASSERT_NE(composite, nullptr);
    auto expected = juce::Rectangle<float>::fromString(c.viewBox);
    auto area = composite->getContentArea();
    EXPECT_FLOAT_EQ(area.getX(), expected.getX());
    EXPECT_FLOAT_EQ(area.getY(), expected.getY());
    EXPECT_FLOAT_EQ(area.getWidth(), expected.getWidth());
    EXPECT_FLOAT_EQ(area.getHeight(), expected.getHeight());
    auto drawn = composite->getDrawableBounds();
    EXPECT_FALSE(drawn.isEmpty());
    // The 0.01 margin absorbs float rounding at the edges of the content area.
    EXPECT_TRUE(area.expanded(0.01f).contains(drawn)) << drawn.toString() << " outside " << area.toString();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SvgResource, ::testing::ValuesIn(svgCatalogue()),
                         [](const auto& info)
                         {
                             // The test name is the file name up to its first dot, stripped to
                             // letters and digits as gtest names require.
                             return juce::String(info.param.ref.file)
                                 .upToFirstOccurrenceOf(".", false, false)
                                 .retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                 .toStdString();
                         });

TEST(SvgResource, EveryCommittedDiagramIsCatalogued)
{
    std::set<std::string> catalogued, committed;
    for (const auto& c : svgCatalogue())
        catalogued.insert(c.ref.file);
    // Lists only the top level of the resource directory, not subfolders.
    for (const auto& f : juce::File(VARNOK_RESOURCE_DIR).findChildFiles(juce::File::findFiles, false, "*.svg"))
        committed.insert(f.getFileName().toStdString());
    // Set equality fails both for an uncatalogued file and for a catalogue entry with no file.
    EXPECT_EQ(committed, catalogued);
}
