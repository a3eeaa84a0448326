/*
 * Tests how SpoolieAudioProcessor saves and restores its parameters as one block. The block holds
 * the marker "VC2!", a little-endian 32-bit text length, the XML text and one trailing zero byte.
 * The helpers read parameters back in real units and wrap chosen XML text in that framing.
 * moveEverything puts every parameter off its default, so a refused load can be told apart from a
 * reset. The tests cover the exact layout and order, round trips, fallbacks, attribute parsing,
 * nesting and completeness scanning through scanXmlMarkup, damaged blocks and random bytes.
 */
#include "../StateMutants.h"
#include "processor/SpoolieAudioProcessor.h"
#include "processor/StateAttributes.h"
#include "processor/StateDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Turns each normalised value back into the parameter's own range, so comparisons and failures
// read in real units. The cast result is used directly, so this relies on each parameter being a
// RangedAudioParameter.
std::vector<float> valuesOf(const juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back(dynamic_cast<const juce::RangedAudioParameter*>(param)->convertFrom0to1(param->getValue()));
    return values;
}

// Lets a test feed any XML text, well formed or not, through the same framing that
// getStateInformation writes.
juce::MemoryBlock blockFromXmlText(const juce::String& text)
{
    return StateMutants::binaryXmlBlock(text);
}

// setStateInformation reports nothing back; tests that need the accept or refuse result call
// restoreState instead.
void load(SpoolieAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

// A processor moved away from every default, on the grid.
void moveEverything(SpoolieAudioProcessor& p)
{
    *p.qualityEnable = 1;
    *p.tapeQuality = 33.33f;
    *p.tapeDistortion = 7.77f;
    *p.shortAmount = 42.0f;
    *p.noise = -61.5f;
    *p.motor = 1.23f;
    *p.desyncDelta = 20.5f;
    *p.desyncPhaseLow = 10.0f;
    *p.desyncPhaseMid = 90.0f;
    *p.desyncPhaseHigh = 179.99f;
    *p.selfCareStyle = 1;
    *p.selfCare = 12.34f;
    *p.decode = 99.0f;
    *p.glitchEnable = 1;
    *p.glitchLength = 55.5f;
    *p.glitchResetProb = 3.0f;
    *p.glitchCenter = 4321.0f;
    *p.glitchWidth = 123.45f;
}
} // namespace

// The size must equal the text length plus 9: 4 marker bytes, 4 length bytes, the text, and the
// final zero that is checked at index 8 + length.
TEST(SavedState, BlockIsTheBinaryXmlOfOneElementWithEighteenAttributesInOrder)
{
    SpoolieAudioProcessor p;
    juce::MemoryBlock block;
    // Stale bytes placed first make the marker and size checks fail unless getStateInformation
    // replaces the block's content rather than appending to it.
    block.append("stale", 5);
    p.getStateInformation(block);

    const auto* bytes = static_cast<const unsigned char*>(block.getData());
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    const auto length = juce::ByteOrder::littleEndianInt(bytes + 4);
    EXPECT_EQ(length + 9, block.getSize());
    EXPECT_EQ(bytes[8 + length], 0);

    const juce::String text =
        juce::String::fromUTF8(reinterpret_cast<const char*>(bytes + 8), static_cast<int>(length));
    // The declaration and root share one line, joined by a single space, with no line breaks, and
    // the root closes itself with no children.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VARNOK_XML "));
    EXPECT_FALSE(text.containsAnyOf("\r\n"));
    EXPECT_TRUE(text.endsWith("/>"));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "VARNOK_XML");
    EXPECT_EQ(xml->getNumChildElements(), 0);
    // The attributes are compared by position, so both their names and their order are fixed.
    const char* order[] = {
        "sanity",        "desync_phase_low",   "desync_phase_mid",   "desync_phase_high", "desync_amount",
        "decode",        "tape_quality",       "tape_dist",          "wow_speed",         "noise",
        "glitch_enable", "glitch_length",      "glitch_center",      "glitch_width",      "glitch_reset_prob",
        "short",         "tape_filter_bypass", "self_care_direction"};
    ASSERT_EQ(xml->getNumAttributes(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(xml->getAttributeName(i), order[i]);
    EXPECT_EQ(xml->getStringAttribute("glitch_enable"), "0");
    // The comparison is against the float widened to double, so the written text must carry the
    // float's own value rather than the decimal 4.53.
    EXPECT_EQ(xml->getDoubleAttribute("tape_dist"), static_cast<double>(4.53f));
}

TEST(SavedState, RoundTripRestoresEveryValue)
{
    SpoolieAudioProcessor source;
    moveEverything(source);
    juce::MemoryBlock block;
    source.getStateInformation(block);

    SpoolieAudioProcessor restored;
    // restoreState returns true on acceptance. The choice indices are checked on their own because
    // moveEverything sets each of them to 1.
    EXPECT_TRUE(restored.restoreState(block.getData(), static_cast<int>(block.getSize())));
    EXPECT_EQ(valuesOf(restored), valuesOf(source));
    EXPECT_EQ(restored.qualityEnable->getIndex(), 1);
    EXPECT_EQ(restored.selfCareStyle->getIndex(), 1);
    EXPECT_EQ(restored.glitchEnable->getIndex(), 1);
}

TEST(SavedState, MissingAttributesTakeTheFallbacksNotTheDefaults)
{
    SpoolieAudioProcessor p;
    moveEverything(p);
    // An empty root element is accepted, yet each parameter is overwritten, because every missing
    // attribute takes its fallback.
    load(p, blockFromXmlText("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VARNOK_XML/>"));

    // Each float parameter is paired with its fallback; the 1e-4 tolerance allows for the stored
    // float value.
    const std::pair<juce::AudioParameterFloat*, float> reals[] = {
        {p.selfCare, 100.0f},      {p.desyncPhaseLow, 0.5f},   {p.desyncPhaseMid, 0.5f}, {p.desyncPhaseHigh, 0.5f},
        {p.desyncDelta, 0.5f},     {p.decode, 0.5f},           {p.tapeQuality, 0.5f},    {p.tapeDistortion, 0.0f},
        {p.motor, 4.8541f},        {p.noise, -60.0f},          {p.glitchLength, 20.0f},  {p.glitchCenter, 10000.0f},
        {p.glitchWidth, 20000.0f}, {p.glitchResetProb, 10.0f}, {p.shortAmount, 0.0f},
    };
    for (const auto& [param, expected] : reals)
        EXPECT_NEAR(param->get(), expected, 1.0e-4f) << param->getParameterID();
    // Missing choice attributes read as index 0.
    EXPECT_EQ(p.glitchEnable->getIndex(), 0);
    EXPECT_EQ(p.qualityEnable->getIndex(), 0);
    EXPECT_EQ(p.selfCareStyle->getIndex(), 0);
}

// Every case sets qualityEnable to 1 first. An expected 0 therefore shows that the attribute, or
// its fallback, overwrote it. Traced: "3" and "1x" give index 1 and "-2" gives 0. "123.456" lands
// at 123.46, and "abc" reads 0 and clamps to 10.
TEST(SavedState, AttributeValuesAreParsedLikeTheReaderSays)
{
    const struct
    {
        const char* attributes;
        int qualityEnableIndex;
        float glitchLength;
        float selfCare;
    } cases[] = {
        {"tape_filter_bypass=\"3\"", 1, 20.0f, 100.0f},
        {"tape_filter_bypass=\"-2\"", 0, 20.0f, 100.0f},
        {"tape_filter_bypass=\"1x\"", 1, 20.0f, 100.0f},
        {"glitch_length=\"abc\"", 0, 10.0f, 100.0f}, // non-numeric reads 0, clamps to 10
        {"glitch_length=\"123.456\"", 0, 123.46f, 100.0f},
        {"SANITY=\"5\"", 0, 20.0f, 100.0f},             // names match case-sensitively
        {"sanity=\"5\" unknown=\"7\"", 0, 20.0f, 5.0f}, // extra attributes ignored
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        SpoolieAudioProcessor p;
        *p.qualityEnable = 1;
        // The root wraps a child carrying sanity="1". selfCare still expects 100 unless the root
        // itself has sanity, so attributes of child elements are not read.
        load(p, blockFromXmlText(juce::String("<VARNOK_XML ") + c.attributes + "><child sanity=\"1\"/></VARNOK_XML>"));
        EXPECT_EQ(p.qualityEnable->getIndex(), c.qualityEnableIndex);
        EXPECT_NEAR(p.glitchLength->get(), c.glitchLength, 1.0e-4f);
        EXPECT_NEAR(p.selfCare->get(), c.selfCare, 1.0e-4f);
    }
}

TEST(SavedState, NumbersThatAreNotFiniteReadLikeTextThatIsNoNumber)
{
    // Every real attribute in turn: a value that is not finite reads as 0, as
    // non-numeric text does, and then clamps; a huge finite one clamps to the
    // nearer end without passing through an infinite float.
    const struct
    {
        const char* text;
        // This is the double the reader must arrive at before clamping. For example,
        // "5e+000000002" with its padded exponent is 500. "5e-12345678901" underflows to 0.
        double readsAs;
    } cases[] = {{"nan", 0.0},
                 {"NaN", 0.0},
                 {"inf", 0.0},
                 {"-inf", 0.0},
                 {"1e308", 1.0e308},
                 {"-1e308", -1.0e308},
                 {"1e39", 1.0e39},
                 {"", 0.0},
                 {"123456789012345678901234567890", 1.0e29},
                 {"5e0000000400000000000", 0.0},
                 {"5e-12345678901", 0.0},
                 {"5e+000000002", 500.0}};
    // Rows without a float parameter are skipped, so each float attribute is tried with every
    // text.
    for (const auto& row : kStateAttributes)
    {
        if (row.floatParameter == nullptr)
            continue;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << row.name << "=\"" << c.text << "\"");
            SpoolieAudioProcessor p;
            moveEverything(p);
            load(p, blockFromXmlText(juce::String("<VARNOK_XML ") + row.name + "=\"" + c.text + "\"/>"));
            // floatParameter is a pointer to member, so p.* selects this processor's own
            // parameter.
            auto* parameter = p.*row.floatParameter;
            const auto& range = parameter->range;
            // The expected value is readsAs clamped into the range. For example, "1e308" expects
            // range.end, while "nan" expects 0, or range.start if 0 lies below it.
            const double expected =
                juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end), c.readsAs);
            EXPECT_NEAR(parameter->get(), expected, 1.0e-4);
            // Every parameter, not just the one written, must stay finite.
            for (float v : valuesOf(p))
                ASSERT_TRUE(std::isfinite(v));
        }
    }
}

TEST(SavedState, DocumentsNestedDeeperThanAFewLevelsAreRefusedBeforeParsing)
{
    // The root counts as depth 1. nested(3) gives the root with two nested a elements, and
    // sanity="42" on the root shows whether the document was read.
    auto nested = [](int depth)
    {
        std::string text = "<VARNOK_XML sanity=\"42\">";
        for (int i = 1; i < depth; ++i)
            text += "<a>";
        for (int i = 1; i < depth; ++i)
            text += "</a>";
        return juce::String::fromUTF8((text + "</VARNOK_XML>").c_str());
    };
    SpoolieAudioProcessor reference;
    moveEverything(reference);
    // A refused document must leave the moved values exactly as they were.
    const auto untouched = valuesOf(reference);

    // Deep enough to overflow the stack of a recursive parser.
    for (const int depth : {kMaxStateNesting + 1, 100000})
    {
        SpoolieAudioProcessor p;
        moveEverything(p);
        load(p, blockFromXmlText(nested(depth)));
        EXPECT_EQ(valuesOf(p), untouched) << depth;
    }
    SpoolieAudioProcessor p;
    // A document exactly at kMaxStateNesting is still read, so the limit is inclusive.
    load(p, blockFromXmlText(nested(kMaxStateNesting)));
    EXPECT_NEAR(p.selfCare->get(), 42.0f, 1.0e-4f);
}

// deepestNesting counts the root as level 1. Quoted values, comments, CDATA and the document type
// add no levels. Unclosed tags still count, and stray closing tags cannot push the count below 0.
TEST(SavedState, NestingDepthIsNeverUnderestimated)
{
    const struct
    {
        const char* text;
        int depth;
    } cases[] = {
        {"<a/>", 1},
        {"<?xml version=\"1.0\"?> <a b=\"1\"/>", 1},
        {"<a><b/><c><d/></c></a>", 3},
        {"<a x=\"/>\"><b/></a>", 2}, // a quoted "/>" does not close the tag
        {"<a x='>'><b></b></a>", 2},
        {"<a><!-- <b><c> --><d/></a>", 2}, // comments hold no elements
        {"<a><![CDATA[<b><c>]]></a>", 1},
        {"<!DOCTYPE a><a><b><c/></b></a>", 3},
        {"<a><b><c", 3},            // cut short: still counted
        {"</a></a><a><b/></a>", 2}, // stray closing tags never go below 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanXmlMarkup(c.text, 100).deepestNesting, c.depth) << c.text;
    // With a limit of 2, the count stops at 3, one past the limit, even though the text nests five
    // deep.
    EXPECT_EQ(scanXmlMarkup("<a><a><a><a><a>", 2).deepestNesting, 3) << "counting stops past the limit";
    // instructionInsideElement is set only by an instruction that sits inside an element.
    // Instructions before the root, including the declaration, leave it false.
    EXPECT_FALSE(scanXmlMarkup("<?xml version=\"1.0\"?> <?x?> <a/>", 100).instructionInsideElement);
    EXPECT_TRUE(scanXmlMarkup("<a> <?x?> b</a>", 100).instructionInsideElement);
}

// rootComplete turns true once the first element ends, by self-closing or by its matching close,
// whatever text follows. It stays false when the text ends inside a tag or value, before the
// close, or holds no element.
TEST(SavedState, RootElementCompletenessFollowsItsEnd)
{
    const struct
    {
        const char* text;
        bool complete;
    } cases[] = {
        {"<a/>", true},
        {"<?xml version=\"1.0\"?> <a b=\"1\"/>", true},
        {"<a><b/></a>", true},
        {"<a x=\"/>\"/>", true},
        {"<a/><b", true}, // only the first element is read
        {"<!-- <a/> --><a/>", true},
        {"<?xml version=\"1.0\"?> <a", false},
        {"<a b", false},
        {"<a b=", false},
        {"<a b=\"1\"", false},
        {"<a b=\"1\" ", false},
        {"<a b=\"1\"/", false},
        {"<a x=\"/>", false}, // "/>" inside a value cut short
        {"<a>", false},
        {"<a><b/>", false},
        {"<a></a", false},
        {"<a><b></b>", false},
        {"</a><a", false},
        {"<?xml version=\"1.0\"?>", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanXmlMarkup(c.text, 100).rootComplete, c.complete) << c.text;
}

TEST(SavedState, StatesCutShortInsideTheirTextChangeNothing)
{
    SpoolieAudioProcessor source;
    moveEverything(source);
    juce::MemoryBlock real;
    source.getStateInformation(real);

    SpoolieAudioProcessor reference;
    const auto untouched = valuesOf(reference);
    // The identity lambda passes each cut block on unchanged; more than 800 cuts are expected.
    const auto mutants = StateMutants::cutStateBlocks(real, [](const juce::MemoryBlock& b) { return b; });
    ASSERT_GT(mutants.size(), 800u);

    std::vector<std::string> accepted;
    for (const auto& m : mutants)
    {
        SpoolieAudioProcessor p;
        load(p, m.block);
        // A fresh processor must keep its defaults. Any cut that changed a value is recorded by
        // its description, and the first one is reported.
        if (valuesOf(p) != untouched)
            accepted.push_back(m.what);
    }
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " of " << mutants.size() << " accepted, the first "
                                  << (accepted.empty() ? "" : accepted.front());

    // The last cut still has the whole element before it: the zero byte alone is missing.
    SpoolieAudioProcessor p;
    // Dropping only the final zero byte still loads every value, since the whole text is present.
    load(p, juce::MemoryBlock(real.getData(), real.getSize() - 1));
    EXPECT_EQ(valuesOf(p), valuesOf(source));
}

TEST(SavedState, TagIsMatchedIgnoringCase)
{
    SpoolieAudioProcessor p;
    // A lower-case tag is still read, so the tag is compared without regard to case.
    load(p, blockFromXmlText("<varnok_xml sanity=\"42\"/>"));
    EXPECT_NEAR(p.selfCare->get(), 42.0f, 1.0e-4f);
}

TEST(SavedState, LengthBeyondTheDataParsesTheBytesPresent)
{
    SpoolieAudioProcessor p;
    auto block = blockFromXmlText("<VARNOK_XML sanity=\"42\"/>");
    // Index 1 of the 32-bit view is bytes 4 to 7. swapIfBigEndian keeps them little-endian on any
    // host, and the declared 100000 far exceeds the data.
    static_cast<juce::uint32*>(block.getData())[1] = juce::ByteOrder::swapIfBigEndian(juce::uint32{100000});
    load(p, block);
    EXPECT_NEAR(p.selfCare->get(), 42.0f, 1.0e-4f);
}

TEST(SavedState, BadBlocksLeaveEveryParameterUntouched)
{
    SpoolieAudioProcessor reference;
    moveEverything(reference);
    const auto expected = valuesOf(reference);

    // Rewrites only the length field and keeps the text intact, so a refusal can come only from
    // the length.
    auto withLength = [](juce::uint32 length)
    {
        auto block = blockFromXmlText("<VARNOK_XML sanity=\"42\"/>");
        static_cast<juce::uint32*>(block.getData())[1] = juce::ByteOrder::swapIfBigEndian(length);
        return block;
    };
    auto withMarker = [](const char* marker)
    {
        auto block = blockFromXmlText("<VARNOK_XML sanity=\"42\"/>");
        std::memcpy(block.getData(), marker, 4);
        return block;
    };
    // Inserts the bytes before the final zero and resets the length to size - 9, so the framing
    // stays consistent and only the text is bad.
    auto withTrailingBytes = [](const char* bytes)
    {
        auto block = blockFromXmlText("<VARNOK_XML sanity=\"42\"/>");
        const auto extra = std::strlen(bytes);
        block.insert(bytes, extra, block.getSize() - 1);
        static_cast<juce::uint32*>(block.getData())[1] =
            juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(block.getSize() - 9));
        return block;
    };
    // setSize keeps the first size bytes: 8 leaves only the header and 4 only the marker.
    auto truncated = [](size_t size)
    {
        auto block = blockFromXmlText("<VARNOK_XML sanity=\"42\"/>");
        block.setSize(size);
        return block;
    };

    // In the "length negative" case, 0x80000010 has its top bit set, so it is negative when read
    // as a signed 32-bit int.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"empty", juce::MemoryBlock()},
        {"header only", truncated(8)},
        {"four bytes", truncated(4)},
        {"wrong marker", withMarker("VC1!")},
        {"length zero", withLength(0)},
        {"length negative", withLength(0x80000010u)},
        {"not xml", blockFromXmlText("this is not xml at all")},
        {"truncated xml", blockFromXmlText("<VARNOK_XML sanity=\"4")},
        {"other tag", blockFromXmlText("<SOMETHING_ELSE sanity=\"42\"/>")},
        {"xml without root", blockFromXmlText("<?xml version=\"1.0\"?>")},
        {"utf-8 sequence cut short", withTrailingBytes("\xf0")},
        {"document type with nested entities",
         blockFromXmlText("<!DOCTYPE VARNOK_XML [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                          "<VARNOK_XML sanity=\"42\">&d;&d;&d;&d;&d;&d;&d;&d;</VARNOK_XML>")},
        {"document type in lower case", blockFromXmlText("<!doctype x><VARNOK_XML sanity=\"42\"/>")},
        {"text after an instruction inside the element",
         blockFromXmlText("<VARNOK_XML sanity=\"42\"><?x?>t</VARNOK_XML>")},
        {"instruction after a tag the parser gives up on",
         blockFromXmlText(
             "<?xml version=\"1.0\"?> <VARNOK_XML>a=\"<B c=\"1\"\r=\"2\" d=\"3\"?><?x y=\"0\" z?> =<?U\"1")},
        {"more markup than a state holds", blockFromXmlText(juce::String::repeatedString("<a/>", 300))},
        {"stray utf-8 continuation", withTrailingBytes("\x80\x80")},
    };
    // Each case must both make restoreState return false and keep every moved value.
    for (const auto& [what, block] : cases)
    {
        SpoolieAudioProcessor p;
        moveEverything(p);
        // refused, and the wrapper told so
        EXPECT_FALSE(p.restoreState(block.getData(), static_cast<int>(block.getSize()))) << what;
        EXPECT_EQ(valuesOf(p), expected) << what;
    }

    SpoolieAudioProcessor p;
    moveEverything(p);
    // Null data with size 0 is refused in the same way.
    EXPECT_FALSE(p.restoreState(nullptr, 0));
    EXPECT_EQ(valuesOf(p), expected) << "null";
}

TEST(SavedState, RandomBytesNeverCrash)
{
    // The fixed seed makes every run try the same 500 blocks.
    juce::Random random(20261216);
    for (int i = 0; i < 500; ++i)
    {
        // Each block holds 0 to 299 random bytes. About half of those with at least four bytes get
        // the marker, so the reader goes past the marker check.
        juce::MemoryBlock block(static_cast<size_t>(random.nextInt(300)));
        random.fillBitsRandomly(block.getData(), block.getSize());
        if (block.getSize() >= 4 && random.nextBool())
            std::memcpy(block.getData(), "VC2!", 4);
        SpoolieAudioProcessor p;
        load(p, block);
    }
    // Reaching here is the pass condition; no value is checked.
    SUCCEED();
}
