// Every PNG decodes through JUCE to its catalogued size, carries transparency
// exactly where the editor draws other things through it, and splits into
// whole frames that each differ from the next (a strip whose frames repeat
// would stand still on screen).

#include "ResourceCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Decodes the embedded bytes with whichever JUCE image format recognises them; an unreadable block
// gives an invalid image, which each test checks with ASSERT before it reads any pixels.
juce::Image decode(const ResourceRef& ref)
{
    return juce::ImageFileFormat::loadFrom(ref.data, (size_t)ref.size);
}

// Scans the pixels row by row and stops at the first with alpha below 255, so an image that has an
// alpha channel but is fully opaque returns false.
bool hasTransparentPixel(const juce::Image& image)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour(x, y).getAlpha() < 255)
                return true;
    return false;
}

// Frame k occupies rows k × frameHeight through (k + 1) × frameHeight − 1 of the vertical strip;
// frames a and b count as equal only when every pixel in those two bands matches.
bool framesEqual(const juce::Image& image, int frameHeight, int a, int b)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour(x, a * frameHeight + y) != pixels.getPixelColour(x, b * frameHeight + y))
                return false;
    return true;
}

class PngResource : public ::testing::TestWithParam<PngCase>
{
};
} // namespace

TEST_P(PngResource, BlockIsTheCommittedFile)
{
    EXPECT_TRUE(blockMatchesFile(GetParam().ref));
}

TEST_P(PngResource, DecodesToItsPixelSize)
{
    const auto& c = GetParam();
    auto image = decode(c.ref);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), c.width);
    EXPECT_EQ(image.getHeight(), c.height);
}

TEST_P(PngResource, HasAlphaExactlyWhereCatalogued)
{
    const auto& c = GetParam();
    auto image = decode(c.ref);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
    if (c.alpha)
    {
        EXPECT_TRUE(hasTransparentPixel(image));
    }
}

TEST_P(PngResource, SplitsIntoWholeFramesThatEachMove)
{
    const auto& c = GetParam();
    auto image = decode(c.ref);
    ASSERT_TRUE(image.isValid());
    // Asserted so that a height leaving a remainder stops the test before frames are compared with
    // the wrong band height; e.g. 3367 rows over 91 frames gives 37 each.
    ASSERT_EQ(image.getHeight() % c.frames, 0);
    const int frameHeight = image.getHeight() / c.frames;
    // Only neighbours are compared, so a single-frame picture checks nothing here.
    for (int k = 1; k < c.frames; ++k)
        EXPECT_FALSE(framesEqual(image, frameHeight, k - 1, k)) << "frames " << k - 1 << " and " << k;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, PngResource, ::testing::ValuesIn(pngCatalogue()),
                         [](const auto& info)
                         {
                             // Test names may hold only letters, digits and underscores, so
                             // "glitch on.png" becomes "glitchonpng".
                             return juce::File::createLegalFileName(info.param.ref.file)
                                 .retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                 .toStdString();
                         });

// Searches only the top level of the resource directory; as sets, both sides ignore order and
// repeated names.
TEST(PngResource, EveryCommittedPictureIsCatalogued)
{
    std::set<std::string> catalogued, committed;
    for (const auto& c : pngCatalogue())
        catalogued.insert(c.ref.file);
    for (const auto& f : juce::File(VARNOK_RESOURCE_DIR).findChildFiles(juce::File::findFiles, false, "*.png"))
        committed.insert(f.getFileName().toStdString());
    EXPECT_EQ(committed, catalogued);
}
