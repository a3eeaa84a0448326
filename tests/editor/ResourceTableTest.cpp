// The index tables the help panel and the glitch readouts draw from, and the
// help panel's font, which comes from the installed Hack package.

#include "ResourceCatalogue.h"

#include "resources/ResourceTables.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <iterator>

// Each of the 19 rows of kHelpDiagramSvgs must carry the exact bytes of the named file; the
// expected list names by hand what the table stores only as data and size.
TEST(ResourceTables, HelpDiagramOfEachRowIsItsFileOnDisk)
{
    // Row by row, the diagram file each help row shows (row 18: no control).
    const char* const expected[19] = {
        "sigflow_tapequalty.svg",
        "sigflow_tapequalty.svg",
        "sigflow_tapedist.svg",
        "sigflow_imdist.svg",
        "sigflow_noise.svg",
        "sigflow_bandL.svg",
        "sigflow_bandM.svg",
        "sigflow_bandH.svg",
        "sigflow_wowrate.svg",
        "sigflow_wowdelta.svg",
        "sigflow_glitchsize.svg",
        "sigflow_glitchsize.svg",
        "sigflow_glitchprob.svg",
        "sigflow_glitchcenterandwidth.svg",
        "sigflow_glitchcenterandwidth.svg",
        "sigflow_decode.svg",
        "sigflow_selfcare.svg",
        "sigflow_selfcare_style.svg",
        "sigflow_none.svg",
    };
    // Asserted first so that a table of another length stops the test before expected is indexed
    // out of range.
    ASSERT_EQ(kHelpDiagramSvgs.size(), std::size(expected));
    for (size_t row = 0; row < kHelpDiagramSvgs.size(); ++row)
    {
        SCOPED_TRACE(testing::Message() << "row " << row << ", " << expected[row]);
        // The ResourceRef's data reference binds to the table entry's pointer, while the file name
        // comes from the expected list.
        const ResourceRef ref{expected[row], kHelpDiagramSvgs[row].data, kHelpDiagramSvgs[row].size};
        EXPECT_TRUE(blockMatchesFile(ref));
    }
    // Rows whose controls share a stage share one block, not two copies.
    for (auto [a, b] : {std::pair{0, 1}, std::pair{10, 11}, std::pair{13, 14}})
        EXPECT_EQ(kHelpDiagramSvgs[(size_t)a].data, kHelpDiagramSvgs[(size_t)b].data);
}

// Sixteen digit strips, the four readouts in lngth, prob, cntr, spwid order, each listed from ones
// to thousands.
TEST(ResourceTables, GlitchDigitsReadoutByReadoutRightmostFirst)
{
    const std::vector<std::string> expected{
        "lngth-val-ones", "lngth-val-tens", "lngth-val-hund", "lngth-val-thou", "prob-val-ones", "prob-val-tens",
        "prob-val-hund",  "prob-val-thou",  "cntr-val-ones",  "cntr-val-tens",  "cntr-val-hund", "cntr-val-thou",
        "spwid-val-ones", "spwid-val-tens", "spwid-val-hund", "spwid-val-thou",
    };
    ASSERT_EQ(kGlitchDigitImages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // The full file name is rebuilt from its short stem so that the expected list stays
        // readable.
        const auto file = expected[i] + "_filmstrip_16frame_9x16framesize.png";
        SCOPED_TRACE(file);
        // file.c_str() stays valid through this iteration, which is as long as ref is used.
        const ResourceRef ref{file.c_str(), kGlitchDigitImages[i].data, kGlitchDigitImages[i].size};
        EXPECT_TRUE(blockMatchesFile(ref));
    }
}

TEST(HelpFont, IsHackRegularFromTheInstalledPackage)
{
    juce::MemoryBlock installed;
    // Read from a fixed system path, so the test stops at this assert wherever the package is not
    // installed.
    ASSERT_TRUE(juce::File("/usr/share/fonts/truetype/hack/Hack-Regular.ttf").loadFileAsData(installed));
    ASSERT_EQ(installed.getSize(), (size_t)BinaryData::HackRegular_ttfSize);
    EXPECT_EQ(std::memcmp(installed.getData(), BinaryData::HackRegular_ttf, installed.getSize()), 0);

    // Builds a typeface straight from the embedded bytes, with no system install, and checks its
    // family and style names.
    auto face =
        juce::Typeface::createSystemTypefaceFor(BinaryData::HackRegular_ttf, (size_t)BinaryData::HackRegular_ttfSize);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getName(), "Hack");
    EXPECT_EQ(face->getStyle(), "Regular");
}
