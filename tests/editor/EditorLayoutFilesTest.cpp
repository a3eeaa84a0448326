// Layout files dropped onto the open editor: applied at once, re-applied
// within one tick when saved again, left alone while they cannot be read,
// and remembered by the processor for the next editor.

#include "EditorFixture.h"
#include "LayoutTestDocuments.h"
#include "editor/LayoutFiles.h"

#include <fstream>

namespace fs = std::filesystem;
using editor_test::EditorFixture;
using layout_test::rectangle;

// Each test gets a new temp folder, named by getNonexistentChildFile so it cannot clash with an
// existing one, and an open editor. TearDown closes the editor before deleting the folder and
// every file saved in it.
class EditorLayoutFilesTest : public EditorFixture
{
  protected:
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("varnok-editor-layouts", "", false);

    void SetUp() override
    {
        // The ASSERT stops the test before open() if the folder cannot be created.
        ASSERT_TRUE(folder.createDirectory());
        open();
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        folder.deleteRecursively();
    }

    // The default layout with the tank moved to x and the window widened.
    static std::string layoutWithTankAt(int x)
    {
        // Only the Tank's x differs between versions, so tankX() shows which one is live; 423,
        // 284, 144 keep the default's y and size.
        auto doc = layout_test::defaultDocument();
        doc["Components"]["Tank"]["bounds"] = rectangle(x, 423, 284, 144);
        doc["Constants"]["UI WIDTH"] = 800;
        return doc.dump(4);
    }

    // Writes the file and moves its last-write time on by `secondsAhead` from
    // what it was, so that every save counts as a change.
    juce::File save(const juce::String& name, const std::string& text, int secondsAhead = 1)
    {
        auto file = folder.getChildFile(name);
        // Goes through LayoutFiles::pathOf, the path the processor's watch is compared against, so
        // non-ASCII names reach the same file.
        const auto path = LayoutFiles::pathOf(file);
        std::error_code error;
        // The error_code overload reports a missing file through error instead of throwing.
        const auto before = fs::last_write_time(path, error);
        std::ofstream(path, std::ios::binary) << text;
        // If the file existed, its time becomes the old time plus secondsAhead, so saves within
        // one second still differ: T, then T + 1, then T + 2. A new file gets the time just
        // written plus secondsAhead.
        fs::last_write_time(path, (error ? fs::last_write_time(path) : before) + std::chrono::seconds(secondsAhead));
        return file;
    }

    void drop(const juce::File& file)
    {
        // The interest check must accept every path tried, even those the drop later ignores, such
        // as a folder or a missing file.
        ASSERT_TRUE(editor->isInterestedInFileDrag(juce::StringArray(file.getFullPathName())));
        editor->fileDragEnter(juce::StringArray(file.getFullPathName()), 10, 10);
        editor->filesDropped(juce::StringArray(file.getFullPathName()), 10, 10);
    }

    // 63 is the Tank's x in the embedded default layout, so any other value names the dropped
    // version.
    int tankX() { return child("Tank").getX(); }
    // Empty after a good load, and "Failed to load file, reset" after a load that fell back to the
    // default.
    const std::string& status() { return editor->getLayout().statusMessage; }
};

TEST_F(EditorLayoutFilesTest, DroppedLayoutAppliesAtOnceAndFollowsItsSaves)
{
    const auto file = save(juce::String::fromUTF8("l\xC3\xA4yout \xE2\x98\x83.json"), layoutWithTankAt(10));
    drop(file);
    EXPECT_EQ(tankX(), 10);
    ASSERT_NE(processor->layoutFile, nullptr);
    EXPECT_EQ(processor->layoutFile->path, LayoutFiles::pathOf(file));
    EXPECT_EQ(editor->getWidth(), 608); // its "UI WIDTH" 800 does not resize the window

    save(file.getFileName(), layoutWithTankAt(20));
    tick();
    EXPECT_EQ(tankX(), 20);

    // Saved unchanged with a new time: parsed again, same place.
    save(file.getFileName(), layoutWithTankAt(20));
    // Moved by hand so that a re-apply on this tick is visible.
    child("Tank").setTopLeftPosition(0, 0);
    tick();
    EXPECT_EQ(tankX(), 20);

    // Nothing saved: nothing read.
    child("Tank").setTopLeftPosition(0, 0);
    tick();
    EXPECT_EQ(tankX(), 0);
}

TEST_F(EditorLayoutFilesTest, BrokenSaveBringsTheDefaultUntilFixed)
{
    const auto file = save("layout.json", layoutWithTankAt(10));
    drop(file);
    // A truncated document, which cannot be parsed.
    save(file.getFileName(), "{ \"FileType\": \"LAYOUT\", ");
    tick();
    EXPECT_EQ(tankX(), 63);
    EXPECT_EQ(status(), "Failed to load file, reset");
    tick(); // the failed version is not parsed again and again
    EXPECT_EQ(status(), "Failed to load file, reset");

    save(file.getFileName(), layoutWithTankAt(30));
    tick();
    EXPECT_EQ(tankX(), 30);
    EXPECT_EQ(status(), "");
}

TEST_F(EditorLayoutFilesTest, DeletedFileLeavesTheLayoutUntilRestored)
{
    const auto file = save("layout.json", layoutWithTankAt(10));
    drop(file);
    ASSERT_TRUE(file.deleteFile());
    // Two ticks with the file gone: the last good layout stays and no failure is reported.
    tick();
    tick();
    EXPECT_EQ(tankX(), 10);
    EXPECT_EQ(status(), "");
    // The deleted file was stamped one second past its write; this one goes three seconds past its
    // own, further than the deleted file's one.
    save(file.getFileName(), layoutWithTankAt(40), 3);
    tick();
    EXPECT_EQ(tankX(), 40);
}

TEST_F(EditorLayoutFilesTest, SecondDropEndsTheFirstWatch)
{
    const auto first = save("first.json", layoutWithTankAt(10));
    const auto second = save("second.json", layoutWithTankAt(50));
    drop(first);
    drop(second);
    EXPECT_EQ(tankX(), 50);
    // Saving the first file after the second drop changes nothing, since the processor holds a
    // single watch.
    save(first.getFileName(), layoutWithTankAt(11));
    tick();
    EXPECT_EQ(tankX(), 50);
    EXPECT_EQ(processor->layoutFile->path, LayoutFiles::pathOf(second));
}

TEST_F(EditorLayoutFilesTest, IgnoredDropsChangeNothing)
{
    const auto good = save("good.json", layoutWithTankAt(10));
    drop(good);
    // Its address later shows whether any drop replaced the watch.
    const auto* watch = processor->layoutFile.get();

    auto other = layout_test::defaultDocument();
    other["FileType"] = "layout";
    other["Components"]["Tank"]["bounds"] = rectangle(99, 423, 284, 144);
    const auto lowerCase = save("lower.json", other.dump());
    const auto spaced = save("spaced.json", "\t\n " + layoutWithTankAt(99));
    // A lower-case FileType, white space before the document, a folder and a missing file: each
    // drop is ignored.
    for (const auto& file : {lowerCase, spaced, folder, folder.getChildFile("missing.json")})
    {
        SCOPED_TRACE(file.getFileName());
        drop(file);
        EXPECT_EQ(tankX(), 10);
        EXPECT_EQ(processor->layoutFile.get(), watch);
    }
    // An empty drop list, and interest in one, leave the watch as it was.
    editor->filesDropped({}, 0, 0);
    EXPECT_FALSE(editor->isInterestedInFileDrag({}));
    EXPECT_EQ(processor->layoutFile.get(), watch);

    // White space before the "{" stops a drop, not a reload.
    save(good.getFileName(), "\r\n  " + layoutWithTankAt(77));
    tick();
    EXPECT_EQ(tankX(), 77);
    EXPECT_EQ(status(), "");
}

TEST_F(EditorLayoutFilesTest, DroppedLayoutThatFailsAsALayoutShowsTheDefault)
{
    auto doc = layout_test::defaultDocument();
    // A document that parses but lacks this constant: the drop is taken, but the layout fails.
    doc["Constants"].erase("UI BANNER HEIGHT");
    drop(save("incomplete.json", doc.dump()));
    // The file stays watched although its layout failed.
    EXPECT_NE(processor->layoutFile, nullptr);
    EXPECT_EQ(tankX(), 63);
    EXPECT_EQ(status(), "Failed to load file, reset");
}

TEST_F(EditorLayoutFilesTest, ReopenedEditorStartsFromTheEmbeddedLayout)
{
    const auto file = save("layout.json", layoutWithTankAt(10));
    drop(file);
    // A new editor starts from the embedded layout even though the processor still holds the
    // watch.
    open();
    EXPECT_EQ(tankX(), 63);
    EXPECT_EQ(editor->getWidth(), 608);
    // The file's time has not moved since the drop, so it is not read again.
    tick();
    EXPECT_EQ(tankX(), 63); // not saved since
    // A save with the same text but a new time brings x 10 back.
    save(file.getFileName(), layoutWithTankAt(10));
    tick();
    EXPECT_EQ(tankX(), 10);
}

TEST_F(EditorLayoutFilesTest, HostileRectanglesBringTheDefaultByDropAndByReload)
{
    struct Case
    {
        const char* name;
        const char* key;
        const char* member;
        nlohmann::json rectangle;
    };
    // Sizes and positions near the int limits and beyond. -2147483647 - 1 writes INT_MIN without
    // an out-of-range literal, and the -1e9 case uses floating-point JSON numbers.
    const std::vector<Case> cases{
        {"label of 2^31-1 height", "Build String", "bounds", rectangle(0, 0, 200, 2147483647)},
        {"label of 2^24 height", "Build String", "bounds", rectangle(0, 0, 200, 16777216)},
        {"label of 2^24 width", "Build String", "bounds", rectangle(0, 0, 16777216, 20)},
        {"label from -1e9, 2e9 wide", "Build String", "bounds", {{"x", -1e9}, {"y", -1e9}, {"w", 2e9}, {"h", 2e9}}},
        {"readout of 2^31-1 height", "Qualty Readout", "bounds", rectangle(0, 0, 80, 2147483647)},
        {"knob hitbox of 2^31-1 width", "Qualty Knob", "hitbox", rectangle(0, 0, 2147483647, 100)},
        {"button hover from -2^31", "Help Button", "hover", rectangle(-2147483647 - 1, 0, 10, 10)},
        {"negative size beyond the range", "Tank", "bounds", rectangle(0, 0, -16385, 10)},
    };
    // Default rectangles taken before any drop, to compare against after each failure.
    const auto defaultReadout = child("Qualty Readout").getBounds();
    const auto defaultLabel = child("Build String").getBounds();
    const auto expectDefaultWithMessage = [&]
    {
        EXPECT_EQ(status(), "Failed to load file, reset");
        EXPECT_EQ(tankX(), 63);
        EXPECT_EQ(child("Qualty Readout").getBounds(), defaultReadout);
        EXPECT_EQ(child("Build String").getBounds(), defaultLabel);
        EXPECT_EQ(child("Qualty Knob").getBounds(), juce::Rectangle<int>(94, 95, 93, 89));
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto hostile = layout_test::defaultDocument();
        // With the tank moved to 10, a partly applied hostile file would show in tankX().
        hostile["Components"]["Tank"]["bounds"] = rectangle(10, 423, 284, 144);
        hostile["Components"][c.key][c.member] = c.rectangle;

        // Each case is tried twice: first by dropping the file, then by saving it over a good file
        // that is already watched.
        drop(save("hostile.json", hostile.dump(4)));
        expectDefaultWithMessage();

        const auto file = save("good.json", layoutWithTankAt(10));
        drop(file);
        ASSERT_EQ(tankX(), 10);
        ASSERT_EQ(status(), "");
        save(file.getFileName(), hostile.dump(4));
        tick();
        expectDefaultWithMessage();
    }
}

TEST_F(EditorLayoutFilesTest, RewritesWithNewChildKeysDoNotGrowTheChildTable)
{
    // Every (component key, child key) pair the window has: all the table can use.
    size_t usable = 0;
    for (auto* c : editor->getChildren())
        usable += size_t(c->getNumChildComponents());

    // Counts every child key stored under every component key in the editor's child table.
    const auto childTableSize = [&]
    {
        size_t entries = 0;
        for (const auto& [key, children] : editor->getLayout().childBounds)
            entries += children.size();
        return entries;
    };
    const auto file = save("layout.json", layoutWithTankAt(10));
    drop(file);
    for (int rewrite = 0; rewrite < 30; ++rewrite)
    {
        auto doc = layout_test::defaultDocument();
        auto& components = doc["Components"];
        // 300 fresh child keys per rewrite go under Help Panel, under Tank, and under a component
        // the window lacks: 30 rewrites would add 27000 entries if all were kept.
        for (int i = 0; i < 300; ++i)
        {
            const auto fresh = "child " + std::to_string(rewrite) + "." + std::to_string(i);
            components["Help Panel"]["children"][fresh]["bounds"] = rectangle(1, 2, 3, 4);
            components["Tank"]["children"][fresh]["bounds"] = rectangle(1, 2, 3, 4);
            components["Nobody " + fresh]["children"]["Text Box"]["bounds"] = rectangle(1, 2, 3, 4);
        }
        // The one real child whose height tracks the rewrite: 100 + 29 = 129 after the last.
        components["Help Panel"]["children"]["Text Box"]["bounds"] = rectangle(10, 233, 373, 100 + rewrite);
        save(file.getFileName(), doc.dump());
        tick();
        ASSERT_EQ(status(), "");
    }
    // The table stays within the real pairs, however many names the documents held.
    EXPECT_LE(childTableSize(), usable);
    EXPECT_EQ(child("Help Panel").findChildWithID("Text Box")->getHeight(), 129);

    // A later document without children keeps the rectangles in force.
    auto withoutChildren = nlohmann::json::parse(layoutWithTankAt(20));
    // Removes the children object from every component.
    for (auto& [key, entry] : withoutChildren["Components"].items())
        entry.erase("children");
    save(file.getFileName(), withoutChildren.dump());
    tick();
    EXPECT_EQ(tankX(), 20);
    // The Text Box keeps the height from the last document that set it.
    EXPECT_EQ(editor->getLayout().childBounds.at("Help Panel").at("Text Box").getHeight(), 129);
}
