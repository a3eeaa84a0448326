// The index tables the help panel and the glitch readouts draw from, and the
// help panel's font, which comes from the installed Hack package.

#include "ResourceCatalogue.h"

#include "resources/ResourceTables.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

TEST (ResourceTables, HelpDiagramOfEachRow)
{
    const char* const* expected[19] = {
        &BinaryData::sigflow_tapequalty_svg, &BinaryData::sigflow_tapequalty_svg, &BinaryData::sigflow_tapedist_svg,
        &BinaryData::sigflow_imdist_svg, &BinaryData::sigflow_noise_svg, &BinaryData::sigflow_bandL_svg,
        &BinaryData::sigflow_bandM_svg, &BinaryData::sigflow_bandH_svg, &BinaryData::sigflow_wowrate_svg,
        &BinaryData::sigflow_wowdelta_svg, &BinaryData::sigflow_glitchsize_svg, &BinaryData::sigflow_glitchsize_svg,
        &BinaryData::sigflow_glitchprob_svg, &BinaryData::sigflow_glitchcenterandwidth_svg,
        &BinaryData::sigflow_glitchcenterandwidth_svg, &BinaryData::sigflow_decode_svg,
        &BinaryData::sigflow_selfcare_svg, &BinaryData::sigflow_selfcare_style_svg, &BinaryData::sigflow_none_svg,
    };
    for (size_t row = 0; row < kHelpDiagramSvgs.size(); ++row)
    {
        SCOPED_TRACE (row);
        EXPECT_EQ (kHelpDiagramSvgs[row].data, *expected[row]);
        EXPECT_GT (kHelpDiagramSvgs[row].size, 0);
    }
    // Rows whose controls share a stage share one block.
    for (auto [a, b] : { std::pair { 0, 1 }, std::pair { 10, 11 }, std::pair { 13, 14 } })
        EXPECT_EQ (kHelpDiagramSvgs[(size_t) a].data, kHelpDiagramSvgs[(size_t) b].data);
}

TEST (ResourceTables, GlitchDigitsReadoutByReadoutRightmostFirst)
{
    const std::vector<std::string> expected {
        "lngth-val-ones", "lngth-val-tens", "lngth-val-hund", "lngth-val-thou",
        "prob-val-ones", "prob-val-tens", "prob-val-hund", "prob-val-thou",
        "cntr-val-ones", "cntr-val-tens", "cntr-val-hund", "cntr-val-thou",
        "spwid-val-ones", "spwid-val-tens", "spwid-val-hund", "spwid-val-thou",
    };
    ASSERT_EQ (kGlitchDigitImages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto file = expected[i] + "_filmstrip_16frame_9x16framesize.png";
        SCOPED_TRACE (file);
        const ResourceRef ref { file.c_str(), kGlitchDigitImages[i].data, kGlitchDigitImages[i].size };
        EXPECT_TRUE (blockMatchesFile (ref));
    }
}

TEST (HelpFont, IsHackRegularFromTheInstalledPackage)
{
    juce::MemoryBlock installed;
    ASSERT_TRUE (juce::File ("/usr/share/fonts/truetype/hack/Hack-Regular.ttf").loadFileAsData (installed));
    ASSERT_EQ (installed.getSize(), (size_t) BinaryData::HackRegular_ttfSize);
    EXPECT_EQ (std::memcmp (installed.getData(), BinaryData::HackRegular_ttf, installed.getSize()), 0);

    auto face = juce::Typeface::createSystemTypefaceFor (BinaryData::HackRegular_ttf, (size_t) BinaryData::HackRegular_ttfSize);
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "Hack");
    EXPECT_EQ (face->getStyle(), "Regular");
}
