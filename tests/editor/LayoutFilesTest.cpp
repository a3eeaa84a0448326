// Layout files from outside: which dropped files are taken, what is read of
// them, and when a watched file counts as changed.

#include "editor/LayoutFiles.h"
#include "LayoutTestDocuments.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#if defined(__linux__)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{
// Each test gets its own temporary folder under a name not yet taken, created in SetUp and deleted
// with everything in it in TearDown, so files written by one test cannot be seen by the next.
struct LayoutFilesTest : ::testing::Test
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("varnok-layout-files", "", false);

    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write(const juce::String& name, const std::string& bytes)
    {
        auto file = folder.getChildFile(name);
        // The bytes go out in binary mode, so no line endings are translated, and the temporary
        // stream is flushed and closed at the end of the statement, so the file is complete before
        // it is returned; the path comes from the same pathOf that the watch's path is compared
        // with below.
        std::ofstream(LayoutFiles::pathOf(file), std::ios::binary) << bytes;
        return file;
    }

    static std::string layoutText() { return layout_test::minimalDocument().dump(4); }

    static void setTime(const juce::File& file, int secondsAhead)
    {
        const auto path = LayoutFiles::pathOf(file);
        // The time is moved relative to the file's own stamp, so a rewrite within one tick of the
        // file system's clock still gets a time different from the recorded one.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(secondsAhead));
    }
};
} // namespace

TEST_F(LayoutFilesTest, DropTakesOnlyLayoutDocuments)
{
    auto other = layout_test::minimalDocument();
    const auto withType = [](nlohmann::json type)
    {
        auto d = layout_test::minimalDocument();
        d["FileType"] = type;
        return d.dump();
    };
    auto noType = layout_test::minimalDocument();
    noType.erase("FileType");
    const std::string bom = "\xEF\xBB\xBF";

    struct Case
    {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // The accepted cases show the rule being tested: '{' as the very first byte, after at most a
    // UTF-8 byte-order mark, one JSON object in all, and FileType exactly the string "LAYOUT". The
    // third case is "{" followed by the type member alone, so it is an object with nothing but the
    // type, and it is still taken.
    const std::vector<Case> cases{
        {"a layout", layoutText(), true},
        {"a layout after a UTF-8 byte-order mark", bom + layoutText(), true},
        {"a layout that fails as a layout", withType("LAYOUT").substr(0, 1) + "\"FileType\":\"LAYOUT\"}", true},
        {"lower-case type", withType("layout"), false},
        {"upper-case LAYOUT misspelt", withType("LAYOUT "), false},
        {"type as a number", withType(1), false},
        {"no type", noType.dump(), false},
        {"leading space", " " + layoutText(), false},
        {"leading tab", "\t" + layoutText(), false},
        {"leading line break", "\n" + layoutText(), false},
        {"empty", "", false},
        {"not JSON", "{ this is not json", false},
        {"trailing text", layoutText() + " x", false},
        {"an array", "[" + layoutText() + "]", false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const auto file = write("case" + juce::String(int(i)) + ".json", cases[i].bytes);
        const auto accepted = LayoutFiles::acceptDrop(juce::StringArray(file.getFullPathName()));
        // SCOPED_TRACE names the failing case, and ASSERT stops the loop at the first mismatch.
        ASSERT_EQ(accepted.has_value(), cases[i].accepted);
        if (accepted)
        {
            EXPECT_EQ(accepted->watch->path, LayoutFiles::pathOf(file));
            EXPECT_NE(accepted->watch->lastWriteTime, 0);
            // The text always starts at '{', so in the byte-order-mark case the mark has been
            // dropped.
            EXPECT_EQ(accepted->text.front(), '{');
        }
    }
}

TEST_F(LayoutFilesTest, DropUsesTheFirstPathOnly)
{
    const auto good = write("good.json", layoutText());
    const auto bad = write("bad.json", "nope");
    // Only the first path counts: bad later paths do no harm, a bad or empty first path is not
    // made up for by a good second one, and an empty list gives nothing.
    const auto taken = LayoutFiles::acceptDrop(
        juce::StringArray(good.getFullPathName(), bad.getFullPathName(), bad.getFullPathName()));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->watch->path, LayoutFiles::pathOf(good));
    EXPECT_FALSE(LayoutFiles::acceptDrop(juce::StringArray(bad.getFullPathName(), good.getFullPathName())));
    EXPECT_FALSE(LayoutFiles::acceptDrop(juce::StringArray("", good.getFullPathName())));
    EXPECT_FALSE(LayoutFiles::acceptDrop(juce::StringArray()));
}

TEST_F(LayoutFilesTest, WhatCannotBeReadIsNotTaken)
{
    const auto big = folder.getChildFile("big.json");
    write("big.json", layoutText());
    // 50u << 20 is 52,428,800 bytes. The justOver file is over kMaxBytes by exactly the length of
    // the layout text.
    fs::resize_file(LayoutFiles::pathOf(big), 50u << 20); // a layout followed by 50 MB of zeros
    const auto justOver = write("over.json", layoutText() + std::string(size_t(LayoutFiles::kMaxBytes), ' '));

    // A fixed seed makes the noise the same on every run. Its first byte is set to '{' so that it
    // passes the first-byte check and has to be refused by the parse.
    std::mt19937 random(11);
    std::string noise(4096, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random());
    noise[0] = '{';
    const auto randomBytes = write("random.json", noise);

    // Besides the oversized and noisy files, this covers a directory, a missing file, /dev/zero,
    // which never ends, and a procfs file, which reports a size of zero but still has content.
    for (const auto& file : {big, justOver, randomBytes, folder, folder.getChildFile("missing.json"),
                             juce::File("/dev/zero"), juce::File("/proc/self/status")})
    {
        SCOPED_TRACE(file.getFullPathName());
        EXPECT_FALSE(LayoutFiles::acceptDrop(juce::StringArray(file.getFullPathName())));
    }
    // Oversized or endless input reads as empty text rather than as a cut-off prefix, while a file
    // of exactly kMaxBytes is read whole, so the limit itself is allowed.
    EXPECT_EQ(LayoutFiles::readText(big), "");
    EXPECT_EQ(LayoutFiles::readText(juce::File("/dev/zero")), "");
    EXPECT_EQ(LayoutFiles::readText(write("limit.json", std::string(size_t(LayoutFiles::kMaxBytes), 'a'))).size(),
              size_t(LayoutFiles::kMaxBytes));
}

TEST_F(LayoutFilesTest, TextIsDecodedAsTheFrameworkLoadsIt)
{
    const auto utf16 = write("utf16.json", std::string("\xFF\xFE{\0}\0", 6));
    // The first two bytes are the UTF-16 little-endian byte-order mark, and the four bytes after
    // it must decode to the two characters "{}".
    EXPECT_EQ(LayoutFiles::readText(utf16), "{}");
    const auto umlaut = write("umlaut.json", "{\"\xC3\xBC\": 1}");
    EXPECT_EQ(LayoutFiles::readText(umlaut), "{\"\xC3\xBC\": 1}");
    // A multi-byte sequence cut off at the end of the file.
    const auto cut = write("cut.json", "{}\xE2\x82");
    EXPECT_EQ(LayoutFiles::readText(cut).substr(0, 2), "{}");
    // Followed through a symbolic link.
    const auto target = write("target.json", layoutText());
    const auto link = folder.getChildFile("link.json");
    fs::create_symlink(LayoutFiles::pathOf(target), LayoutFiles::pathOf(link));
    // The link is followed to its target, which is a layout, so the drop is taken.
    EXPECT_TRUE(LayoutFiles::acceptDrop(juce::StringArray(link.getFullPathName())));
}

TEST_F(LayoutFilesTest, WatchedFileCountsAsChangedOnlyWhenItsTimeChanges)
{
    // The non-ASCII name checks that the path conversion round-trips through pathOf.
    const auto file = write(juce::String::fromUTF8("Ümläut Läyout ☃.json"), layoutText());
    auto taken = LayoutFiles::acceptDrop(juce::StringArray(file.getFullPathName()));
    ASSERT_TRUE(taken.has_value());
    auto& watch = *taken->watch;

    // A freshly taken watch holds the file's present time, so nothing counts as changed yet.
    EXPECT_FALSE(LayoutFiles::changedText(&watch));

    write(file.getFileName(), "{ broken");
    setTime(file, 5);
    const auto changed = LayoutFiles::changedText(&watch);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(*changed, "{ broken");
    // changedText only compares times and stores nothing; the change keeps being reported until
    // refreshTime records the new time.
    EXPECT_TRUE(LayoutFiles::changedText(&watch)); // until the caller takes the new time
    ASSERT_TRUE(watch.refreshTime());
    EXPECT_FALSE(LayoutFiles::changedText(&watch));

    // Deleted: not changed, and the recorded time stays; restored with
    // another time: changed.
    const auto recorded = watch.lastWriteTime;
    ASSERT_TRUE(file.deleteFile());
    // After the deletion, changedText reports nothing and refreshTime fails. The old stamp stays,
    // so the restored file, whose time is set 60 seconds ahead, is compared against it and counts
    // as changed.
    EXPECT_FALSE(LayoutFiles::changedText(&watch));
    EXPECT_FALSE(watch.refreshTime());
    EXPECT_EQ(watch.lastWriteTime, recorded);
    write(file.getFileName(), layoutText());
    setTime(file, 60);
    EXPECT_EQ(LayoutFiles::changedText(&watch), layoutText());

    // A file grown beyond the limit reads as empty text, which then fails as a layout.
    fs::resize_file(LayoutFiles::pathOf(file), 50u << 20);
    setTime(file, 120);
    // The result is an engaged optional that holds empty text, which is not the same as "no
    // change".
    EXPECT_EQ(LayoutFiles::changedText(&watch), "");
}

TEST_F(LayoutFilesTest, NothingWatchedNeverChanges)
{
    // A default watch has no path and a lastWriteTime of 0. Neither it nor a null pointer ever
    // reports a change, and refreshing it succeeds and leaves the time at 0.
    LayoutFileWatch empty;
    EXPECT_FALSE(LayoutFiles::changedText(nullptr));
    EXPECT_FALSE(LayoutFiles::changedText(&empty));
    EXPECT_TRUE(empty.refreshTime());
    EXPECT_EQ(empty.lastWriteTime, 0);
}

#if defined(__linux__)
TEST_F(LayoutFilesTest, WatchedPathSwappedForAPipeNeverBlocksTheRead)
{
    // Whoever can write the folder can swap the watched file for a pipe at
    // any moment, also between a check of the path and its opening.
    const auto file = write("layout.json", layoutText());
    const auto filePath = LayoutFiles::pathOf(file);
    const auto pipePath = LayoutFiles::pathOf(folder.getChildFile("pipe"));
    // A FIFO opened for reading with no writer blocks in open(), and that is the hang this test
    // watches for.
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    // RENAME_EXCHANGE swaps the two directory entries atomically, so at any instant filePath names
    // either the regular file or the pipe.
    const auto exchange = [&]
    { return syscall(SYS_renameat2, AT_FDCWD, filePath.c_str(), AT_FDCWD, pipePath.c_str(), RENAME_EXCHANGE) == 0; };
    // Two exchanges check that the swap works here at all, and they leave the layout back at
    // filePath.
    ASSERT_TRUE(exchange());
    ASSERT_TRUE(exchange());

    LayoutFileWatch watch;
    watch.path = filePath; // lastWriteTime 0: every readable time counts as a change
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0}, texts{0}, refusals{0};
    std::promise<void> finished;
    auto readingDone = finished.get_future();
    std::thread swapper(
        [&]
        {
            while (!stop)
                swaps += exchange() ? 1 : 0;
        });
    std::thread reader(
        [&]
        {
            // The reader waits for the first swap, so its reads overlap the swapping.
            while (swaps == 0 && !stop)
                std::this_thread::yield();
            // Because refreshTime is never called, each readable time counts as a change. A read
            // must then give either empty text, when the path held the pipe, or the complete
            // layout; anything else is a mixed or partial read.
            for (int i = 0; i < 20000 && !stop; ++i)
                if (const auto text = LayoutFiles::changedText(&watch))
                {
                    if (text->empty())
                        ++refusals;
                    else if (*text == layoutText())
                        ++texts;
                    else
                        ADD_FAILURE() << "read " << text->size() << " bytes of something else";
                }
            // Fulfilling the promise is what the main thread's wait looks for.
            finished.set_value();
        });

    // A hang detector, not a time limit: a blocked read never returns.
    const bool hung = readingDone.wait_for(std::chrono::seconds(60)) != std::future_status::ready;
    EXPECT_FALSE(hung) << "a read waited on the pipe";
    // Stop is set only after the wait, so the swapper keeps going for as long as the reader runs.
    stop = true;
    swapper.join();
    // A reader stuck in open() on the pipe is let go by a writer appearing.
    while (readingDone.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        for (const auto& path : {filePath, pipePath})
            if (const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); fd >= 0)
                close(fd);
    reader.join();
    // Both outcomes must occur, which shows that the race hit the regular file as well as the
    // pipe.
    EXPECT_GT(texts.load(), 0);
    EXPECT_GT(refusals.load(), 0);
}
#endif
