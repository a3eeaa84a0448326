// Layout documents read into the editor's tables: the embedded default, the
// number conversions, whole-or-nothing failure with the default in its place,
// child rectangles that outlive their document, and the placement of children.

#include "DefaultLayoutTable.h"
#include "LayoutTestDocuments.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using layout_test::minimalDocument;
using layout_test::rectangle;
using json = nlohmann::json;

namespace
{
// Copies the table's x, y, w and h into a JUCE rectangle in that same order, so table rows can be
// compared with what the layout produced.
juce::Rectangle<int> toJuce(Rect r)
{
    return {r.x, r.y, r.w, r.h};
}

// Each test gets a fresh EditorLayout built from helpRowKeys(), which fixes the order of its help
// texts.
struct EditorLayoutTest : ::testing::Test
{
    EditorLayout layout{helpRowKeys()};

    // The document is turned back into text first, so every test goes through the same text parser
    // that a real layout file would.
    void load(const json& doc) { layout.load(doc.dump()); }

    // A default layout that a custom one replaced is recognised by this rectangle.
    bool showsDefault() const
    {
        // The failure tests give Tank the bounds 1,1,1,1, so seeing this rectangle after a load
        // can only mean the default document took over.
        const auto found = layout.componentBounds.find("Tank");
        return found != layout.componentBounds.end() && found->second == juce::Rectangle<int>(63, 423, 284, 144);
    }
};
} // namespace

TEST_F(EditorLayoutTest, DefaultDocumentGivesTheTableOfRectangles)
{
    // Loading the default twice over the same object must give identical tables, so entries cannot
    // pile up from one load to the next.
    for (int pass = 0; pass < 2; ++pass)
    {
        layout.load(EditorLayout::defaultDocument());
        EXPECT_EQ(layout.statusMessage, "");
        EXPECT_EQ(layout.uiWidth, 608);
        EXPECT_EQ(layout.uiHeight, 773);
        // Equal sizes show that the default gives no component beyond the rows of
        // componentTable().
        EXPECT_EQ(layout.componentBounds.size(), componentTable().size());
        for (const auto& row : componentTable())
        {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(layout.componentBounds.at(row.key), toJuce(row.bounds));
            // A row with no hitbox or hover of its own expects the bounds in its place, which is
            // the fallback the loader applies.
            EXPECT_EQ(layout.componentHitboxes.at(row.key), toJuce(row.hitbox.value_or(row.bounds)));
            EXPECT_EQ(layout.componentHoverAreas.at(row.key), toJuce(row.hover.value_or(row.bounds)));
        }
        EXPECT_EQ(layout.childBounds.at("Sanity Text").at("sanity text box"), juce::Rectangle<int>(6, 4, 140, 30));
        EXPECT_EQ(layout.childBounds.at("Help Panel").at("Param Name Box"), juce::Rectangle<int>(10, 195, 383, 11));
        EXPECT_EQ(layout.childBounds.at("Help Panel").at("Text Box"), juce::Rectangle<int>(10, 233, 373, 140));
        // Only these two parents carry child rectangles in the default document.
        EXPECT_EQ(layout.childBounds.size(), 2u);
    }
    // The expected texts come from the parsed default document, one per entry of helpRowKeys() in
    // that order, and the Default text sits at kDefaultHelpTextIndex.
    const auto doc = layout_test::defaultDocument();
    for (size_t row = 0; row < helpRowKeys().size(); ++row)
        EXPECT_EQ(layout.helpTexts[row], doc["Help Text"][std::string(helpRowKeys()[row])].get<std::string>());
    EXPECT_EQ(layout.helpTexts[kDefaultHelpTextIndex], doc["Help Text"]["Default"].get<std::string>());
    // The failure cases below check this same slot to confirm that the default's help texts came
    // back.
    EXPECT_EQ(layout.helpTexts[10], "NICE");
}

TEST_F(EditorLayoutTest, DefaultPlacementGrowsKnobsToTheirHitboxes)
{
    layout.load(EditorLayout::defaultDocument());
    for (const auto& row : componentTable())
    {
        SCOPED_TRACE(row.key);
        const auto placement = layout.placementOf(row.key);
        const std::string key = row.key;
        // Only these three knobs have bounds that sit inside a larger hitbox; every other row has
        // equal bounds and hitbox, so its offset is zero.
        const auto expectedOffset = key == "Rate Knob" || key == "DLTA Knob" ? juce::Point<int>(0, 10)
                                    : key == "Decode Knob"                   ? juce::Point<int>(4, 0)
                                                                             : juce::Point<int>();
        EXPECT_EQ(placement.imageOffset, expectedOffset);
        EXPECT_EQ(placement.bounds, toJuce(row.hitbox.value_or(row.bounds)));
        EXPECT_EQ(placement.hitbox, toJuce(row.hitbox.value_or(row.bounds)));
    }
    // The placement takes the hitbox rather than the bounds, which is why this knob's placement is
    // checked against these numbers.
    EXPECT_EQ(layout.placementOf("Qualty Knob").bounds, juce::Rectangle<int>(94, 95, 93, 89));
}

TEST_F(EditorLayoutTest, UnusableDocumentsBringBackTheDefaultWithTheMessage)
{
    // Each case damages a minimal document in exactly one way, and any one of these faults must
    // fail the whole load.
    const std::vector<std::pair<const char*, std::function<void(json&)>>> cases{
        {"no UI BANNER HEIGHT", [](json& d) { d["Constants"].erase("UI BANNER HEIGHT"); }},
        {"no UI WIDTH", [](json& d) { d["Constants"].erase("UI WIDTH"); }},
        {"constant as a string", [](json& d) { d["Constants"]["UI HEIGHT"] = "773"; }},
        {"constants as an array",
         [](json& d) {
             // The right numbers in an array still fail, because the constants are looked up by
             // name.
             d["Constants"] = json::array({608, 773, 95, 58});
         }},
        {"no Constants", [](json& d) { d.erase("Constants"); }},
        {"a help text missing", [](json& d) { d["Help Text"].erase("Decode Knob"); }},
        {"no Default help", [](json& d) { d["Help Text"].erase("Default"); }},
        {"a help text as a number", [](json& d) { d["Help Text"]["Noise Knob"] = 3; }},
        {"x as a string",
         [](json& d)
         {
             // The bounds are rewritten first so that x is the only fault in this case.
             d["Components"]["Tank"]["bounds"] = rectangle(1, 2, 3, 4);
             d["Components"]["Tank"]["bounds"]["x"] = "x";
         }},
        {"y missing",
         [](json& d) {
             d["Components"]["Tank"]["bounds"] = {{"x", 1}, {"w", 3}, {"h", 4}};
         }},
        {"w as null",
         [](json& d) {
             d["Components"]["Tank"]["hover"] = {{"x", 1}, {"y", 1}, {"w", nullptr}, {"h", 4}};
         }},
        {"hitbox as an array",
         [](json& d) {
             d["Components"]["Tank"]["hitbox"] = json::array({1, 2, 3, 4});
         }},
        {"children as a number", [](json& d) { d["Components"]["Help Panel"]["children"] = 5; }},
        {"a child without bounds",
         [](json& d) { d["Components"]["Help Panel"]["children"]["Text Box"] = json::object(); }},
        {"a child that is a string", [](json& d) { d["Components"]["Help Panel"]["children"]["Text Box"] = "box"; }},
        {"handle offset as a string", [](json& d) { d["Components"]["Tank"]["handle offset"] = "3"; }},
    };
    for (const auto& [name, change] : cases)
    {
        SCOPED_TRACE(name);
        auto doc = minimalDocument();
        // A successful load would leave Tank at 1,1,1,1, so showsDefault() can only pass if the
        // default replaced the document.
        doc["Components"]["Tank"]["bounds"] = rectangle(1, 1, 1, 1);
        change(doc);
        load(doc);
        EXPECT_EQ(layout.statusMessage, "Failed to load file, reset");
        EXPECT_TRUE(showsDefault());
        EXPECT_EQ(layout.helpTexts[10], "NICE");
    }
    // Texts that are not JSON objects fail as well: empty text, truncated text, a top-level array
    // or null, trailing text, a trailing comma and a comment.
    for (const char* text : {"", "{", "[]", "null", "{} x", "{\"Constants\": {},}", "// comment\n{}"})
    {
        SCOPED_TRACE(text);
        // This success resets the message to empty, so each failing text has to set the message
        // itself.
        layout.load(minimalDocument().dump()); // a success in between clears the message
        ASSERT_EQ(layout.statusMessage, "");
        layout.load(text);
        EXPECT_EQ(layout.statusMessage, "Failed to load file, reset");
        EXPECT_TRUE(showsDefault());
    }
}

TEST_F(EditorLayoutTest, NumbersConvertToIntegers)
{
    struct Case
    {
        const char* x; // JSON text of the number
        int expected;
    };
    // Fractions are cut toward zero (10.9 gives 10, -10.9 gives -10), and true gives 1. Big
    // integers wrap modulo 2^32: 4294967306 is 2^32 + 10 and gives 10, 4294983680 is 2^32 + 16384
    // and gives 16384, and 2^64 - 1 gives -1.
    const Case cases[] = {
        {"10.9", 10},        {"-0.5", 0},
        {"-10.9", -10},      {"true", 1},
        {"false", 0},        {"77", 77},
        {"-3", -3},          {"4294967306", 10},
        {"-4294967297", -1}, {"18446744073709551615", -1},
        {"2.5e2", 250},      {"4294983680", 16384},
        {"16384.9", 16384},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        auto text = minimalDocument();
        text["Components"]["Tank"]["bounds"] = rectangle(0, 5, 6, 7);
        text["Components"]["Tank"]["handle offset"] = 0;
        // The number is spliced in as raw text, so that forms like 2.5e2 or 18446744073709551615
        // reach the parser exactly as they are written.
        auto dumped = text.dump();
        const std::string from = "\"x\":0";
        dumped.replace(dumped.find(from), from.size(), std::string("\"x\":") + c.x);
        layout.load(dumped);
        ASSERT_EQ(layout.statusMessage, "");
        EXPECT_EQ(layout.componentBounds.at("Tank"), juce::Rectangle<int>(c.expected, 5, 6, 7));
    }
    auto doc = minimalDocument();
    // A fractional constant is cut to 800, an unknown constant holding a boolean is accepted, and
    // a fractional handle offset is accepted.
    doc["Constants"]["UI WIDTH"] = 800.7;
    doc["Constants"]["UI BORING HEIGHT"] = true;
    doc["Components"]["Tank"]["handle offset"] = 2.5;
    load(doc);
    EXPECT_EQ(layout.statusMessage, "");
    EXPECT_EQ(layout.uiWidth, 800);
}

TEST_F(EditorLayoutTest, ComponentsMayBeAbsentOrOfAnyShape)
{
    struct Case
    {
        const char* name;
        json components;
        size_t entries;
    };
    // Any shape of Components other than an object or an array loads successfully with empty
    // tables. An array is keyed by the index written as text, and an element that is not an object
    // is skipped.
    const std::vector<Case> cases{
        {"absent", json(), 0},
        {"null", json(nullptr), 0},
        {"a string", json("Tank"), 0},
        {"a number", json(3), 0},
        {"a boolean", json(true), 0},
        {"an entry that is no object", json{{"Tank", 5}, {"Help Panel", json::array()}}, 0},
        {"an array, keyed by index", json::array({json{{"bounds", rectangle(1, 2, 3, 4)}}, 7}), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The loop starts from a failed load, so the empty message that follows proves each of
        // these documents counts as a success.
        layout.load("not a layout"); // starts from the failure message
        auto doc = minimalDocument();
        // json() is itself null, so the "absent" case leaves Components out altogether, while the
        // "null" case sets it to an explicit null.
        if (!c.components.is_null() || std::string(c.name) == "null")
            doc["Components"] = c.components;
        load(doc);
        EXPECT_EQ(layout.statusMessage, "");
        EXPECT_EQ(layout.componentBounds.size(), c.entries);
        EXPECT_EQ(layout.componentHitboxes.size(), c.entries);
        EXPECT_EQ(layout.componentHoverAreas.size(), c.entries);
    }
    // These checks run after the last case, the array: its first element is stored under "0", and
    // the 7 is skipped.
    EXPECT_EQ(layout.componentBounds.at("0"), juce::Rectangle<int>(1, 2, 3, 4));
    EXPECT_EQ(layout.placementOf("Tank").bounds, juce::Rectangle<int>());
}

TEST_F(EditorLayoutTest, HitboxAndHoverFallBackToTheBounds)
{
    auto doc = minimalDocument();
    doc["Components"]["A"] = {{"bounds", rectangle(10, 10, 20, 20)}};
    doc["Components"]["B"] = {{"bounds", rectangle(10, 10, 20, 20)}, {"hitbox", rectangle(15, 15, 30, 30)}};
    doc["Components"]["C"] = {{"hitbox", rectangle(0, 0, 30, 30)}, {"hover", rectangle(1, 1, 2, 2)}};
    doc["Components"]["D"] = {{"hitbox", rectangle(5, 5, 30, 30)}};
    load(doc);
    ASSERT_EQ(layout.statusMessage, "");

    // With only bounds given, both the hitbox and the hover area take the bounds.
    EXPECT_EQ(layout.componentHitboxes.at("A"), juce::Rectangle<int>(10, 10, 20, 20));
    EXPECT_EQ(layout.componentHoverAreas.at("A"), juce::Rectangle<int>(10, 10, 20, 20));

    // A hitbox that does not hold the bounds leaves the component at its
    // bounds, with no offset, and still gives the hitbox.
    const auto b = layout.placementOf("B");
    // The hitbox starts at 15, to the right of the bounds' left edge at 10, so it does not hold
    // the bounds.
    EXPECT_EQ(b.bounds, juce::Rectangle<int>(10, 10, 20, 20));
    EXPECT_EQ(b.imageOffset, juce::Point<int>());
    EXPECT_EQ(b.hitbox, juce::Rectangle<int>(15, 15, 30, 30));
    EXPECT_EQ(layout.componentHoverAreas.at("B"), juce::Rectangle<int>(10, 10, 20, 20));

    // No bounds: the empty rectangle at the origin, which a hitbox there holds.
    EXPECT_EQ(layout.componentBounds.count("C"), 0u);
    // The hitbox (0,0,30,30) holds the empty rectangle at the origin, so the placement grows to
    // the hitbox.
    EXPECT_EQ(layout.placementOf("C").bounds, juce::Rectangle<int>(0, 0, 30, 30));
    EXPECT_EQ(layout.componentHoverAreas.at("C"), juce::Rectangle<int>(1, 1, 2, 2));
    // This hitbox starts at 5,5 and so misses the origin, which leaves the placement empty. With
    // neither bounds nor hover, D also gets no hover entry.
    EXPECT_EQ(layout.placementOf("D").bounds, juce::Rectangle<int>());
    EXPECT_EQ(layout.componentHoverAreas.count("D"), 0u);
}

TEST_F(EditorLayoutTest, KeysCompareByteForByte)
{
    auto doc = minimalDocument();
    doc["Components"]["tank"] = {{"bounds", rectangle(1, 2, 3, 4)}};
    doc["Components"]["TANK"] = {{"bounds", rectangle(1, 2, 3, 4)}};
    doc["Components"]["Tank "] = {{"bounds", rectangle(1, 2, 3, 4)}};
    load(doc);
    // Keys that differ only in case or by a trailing space do not match "Tank".
    EXPECT_EQ(layout.placementOf("Tank").bounds, juce::Rectangle<int>());

    auto help = minimalDocument();
    // Renaming a required help key in lower case makes it count as missing, so the load fails.
    help["Help Text"]["qualty knob"] = help["Help Text"]["Qualty Knob"];
    help["Help Text"].erase("Qualty Knob");
    load(help);
    EXPECT_EQ(layout.statusMessage, "Failed to load file, reset");
}

TEST_F(EditorLayoutTest, ChildRectanglesOutliveTheirDocument)
{
    auto first = minimalDocument();
    first["Components"]["Help Panel"]["children"] = {{"Text Box", {{"bounds", rectangle(1, 2, 3, 4)}}},
                                                     {"Param Name Box", {{"bounds", rectangle(5, 6, 7, 8)}}}};
    load(first);

    // A load with no children leaves the earlier child rectangles in place.
    load(minimalDocument()); // no children at all
    EXPECT_EQ(layout.childBounds.at("Help Panel").at("Text Box"), juce::Rectangle<int>(1, 2, 3, 4));

    auto second = minimalDocument();
    second["Components"]["Help Panel"]["children"] = {{"Text Box", {{"bounds", rectangle(9, 9, 9, 9)}}}};
    // Null children are accepted, and array children are keyed by index, so the array's first
    // element is stored under "0". A later load overwrites only the child keys it names and keeps
    // the rest.
    second["Components"]["Tank"]["children"] = nullptr;
    second["Components"]["Sanity Text"]["children"] = json::array({{{"bounds", rectangle(4, 4, 4, 4)}}});
    load(second);
    ASSERT_EQ(layout.statusMessage, "");
    EXPECT_EQ(layout.childBounds.at("Help Panel").at("Text Box"), juce::Rectangle<int>(9, 9, 9, 9));
    EXPECT_EQ(layout.childBounds.at("Help Panel").at("Param Name Box"), juce::Rectangle<int>(5, 6, 7, 8));
    EXPECT_EQ(layout.childBounds.at("Sanity Text").at("0"), juce::Rectangle<int>(4, 4, 4, 4));

    // A failed document brings the default's own child rectangles.
    layout.load("{}");
    EXPECT_EQ(layout.childBounds.at("Help Panel").at("Text Box"), juce::Rectangle<int>(10, 233, 373, 140));
    EXPECT_EQ(layout.childBounds.at("Help Panel").at("Param Name Box"), juce::Rectangle<int>(10, 195, 383, 11));
}

TEST_F(EditorLayoutTest, PlaceSetsChildrenAndTheirNamedChildren)
{
    juce::Component parent, knob, panel, unnamed, box, otherBox;
    knob.setComponentID("Knob");
    panel.setComponentID("Panel");
    box.setComponentID("Box");
    otherBox.setComponentID("Box"); // only the first child with the key is placed
    unnamed.setBounds(5, 5, 5, 5);
    // The unnamed child has no ID and ends at the empty rectangle, so place() resets it rather
    // than leaving its 5,5,5,5.
    for (auto* c : {&knob, &panel, &unnamed})
        parent.addChildComponent(c);
    panel.addChildComponent(box);
    panel.addChildComponent(otherBox);

    auto doc = minimalDocument();
    doc["Components"]["Knob"] = {{"bounds", rectangle(20, 30, 10, 10)}, {"hitbox", rectangle(18, 25, 20, 20)}};
    doc["Components"]["Panel"] = {
        {"bounds", rectangle(0, 100, 50, 50)},
        {"children", {{"Box", {{"bounds", rectangle(1, 2, 3, 4)}}}, {"Missing", {{"bounds", rectangle(1, 2, 3, 4)}}}}}};
    load(doc);

    std::vector<std::pair<juce::String, EditorLayout::Placement>> extras;
    // Three calls for the three direct children show the callback is not called for nested
    // children such as Box.
    layout.place(parent, [&](juce::Component& c, const EditorLayout::Placement& p)
                 { extras.emplace_back(c.getComponentID(), p); });
    // The hitbox (18,25,20,20) holds the bounds (20,30,10,10), so the knob takes the hitbox, and
    // its offset is (20-18, 30-25) = (2,5).
    EXPECT_EQ(knob.getBounds(), juce::Rectangle<int>(18, 25, 20, 20));
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 100, 50, 50));
    EXPECT_EQ(unnamed.getBounds(), juce::Rectangle<int>());
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
    EXPECT_EQ(otherBox.getBounds(), juce::Rectangle<int>());
    ASSERT_EQ(extras.size(), 3u);
    EXPECT_EQ(extras[0].first, "Knob");
    EXPECT_EQ(extras[0].second.imageOffset, juce::Point<int>(2, 5));
    EXPECT_EQ(extras[0].second.hitbox, juce::Rectangle<int>(18, 25, 20, 20));
}

TEST_F(EditorLayoutTest, RectanglesBeyondWhatAWindowShowsFailTheDocument)
{
    // The cases put the limit at 16384: 16384 passes and 16385 fails.
    constexpr int edge = kMaxLayoutExtent;
    // A rectangle under each of the four names a document gives one, with
    // one number changed; the range applies to the converted number.
    struct Case
    {
        const char* number; // JSON text
        bool usable;
    };
    // The range check runs after conversion. 4294967296 is 2^32 and wraps to 0, which passes;
    // 4294983681 is 2^32 + 16385 and fails; 16384.9 is cut to 16384 and passes.
    const Case numbers[] = {
        {"16384", true},        {"-16384", true},    {"16384.9", true},     {"-16384.9", true},
        {"4294967296", true},   {"16385", false},    {"-16385", false},     {"2147483647", false},
        {"-2147483648", false}, {"16777216", false}, {"-1e9", false},       {"2e9", false},
        {"1e300", false},       {"-1e300", false},   {"4294983681", false}, {"true", true},
    };
    // Each accessor reaches one of the four places where a document gives a rectangle, so every
    // coordinate of every one of them is tried.
    const std::function<json&(json&)> rectangles[] = {
        [](json& d) -> json& { return d["Components"]["Tank"]["bounds"]; },
        [](json& d) -> json& { return d["Components"]["Tank"]["hitbox"]; },
        [](json& d) -> json& { return d["Components"]["Tank"]["hover"]; },
        [](json& d) -> json& { return d["Components"]["Help Panel"]["children"]["Text Box"]["bounds"]; },
    };
    for (size_t r = 0; r < std::size(rectangles); ++r)
        for (const char* coordinate : {"x", "y", "w", "h"})
            for (const auto& c : numbers)
            {
                SCOPED_TRACE(std::to_string(r) + " " + coordinate + " " + c.number);
                auto doc = minimalDocument();
                rectangles[r](doc) = rectangle(1, 2, 3, 4);
                // A placeholder string marks the spot, and the raw number text then replaces it in
                // the dumped text.
                rectangles[r](doc)[coordinate] = "placeholder";
                auto text = doc.dump();
                const std::string from = "\"placeholder\"";
                text.replace(text.find(from), from.size(), c.number);
                layout.load(text);
                EXPECT_EQ(layout.statusMessage, c.usable ? "" : "Failed to load file, reset");
                EXPECT_EQ(showsDefault(), !c.usable);
            }

    // At the edges the placement neither overflows nor leaves the range:
    // the image offset is at most twice the range.
    auto doc = minimalDocument();
    // The offset is the bounds position minus the hitbox position: edge - (-edge) = 2 * edge, or
    // 32768, which an int holds without overflow.
    doc["Components"]["Knob"] = {{"bounds", rectangle(edge, edge, -edge, -edge)},
                                 {"hitbox", rectangle(-edge, -edge, edge, edge)}};
    // Wide's right edge, at 2 * edge, lies beyond the hitbox's right edge at 0, so the hitbox does
    // not hold it and no offset is applied.
    doc["Components"]["Wide"] = {{"bounds", rectangle(edge, edge, edge, edge)},
                                 {"hitbox", rectangle(-edge, -edge, edge, edge)}};
    load(doc);
    ASSERT_EQ(layout.statusMessage, "");
    const auto knob = layout.placementOf("Knob");
    EXPECT_EQ(knob.bounds, juce::Rectangle<int>(-edge, -edge, edge, edge));
    EXPECT_EQ(knob.imageOffset, juce::Point<int>(2 * edge, 2 * edge));
    EXPECT_EQ(layout.placementOf("Wide").bounds, juce::Rectangle<int>(edge, edge, edge, edge));
    EXPECT_EQ(layout.placementOf("Wide").imageOffset, juce::Point<int>());

    // Negative sizes reach a component as zero size.
    doc["Components"]["Knob"] = {{"bounds", rectangle(5, 6, -edge, -1)}};
    load(doc);
    juce::Component parent, child;
    child.setComponentID("Knob");
    parent.addChildComponent(child);
    // An empty callback is allowed, and place() still sets the bounds.
    layout.place(parent, {});
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(5, 6, 0, 0));
}

TEST_F(EditorLayoutTest, DeeplyNestedTextFailsWithoutExhaustingTheStack)
{
    // The text nests 200000 arrays inside one another.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    layout.load(deep);
    EXPECT_EQ(layout.statusMessage, "Failed to load file, reset");
    auto doc = minimalDocument().dump();
    // The same nesting placed under an unknown key of a valid document loads successfully, so the
    // depth alone does not fail a load and unknown members are ignored.
    doc.insert(doc.size() - 1, ",\"Deep\":" + deep);
    layout.load(doc);
    EXPECT_EQ(layout.statusMessage, "");
}
