// The editor window of each built deliverable, opened through JUCE's hosting
// as a DAW opens it: its size, what the X server shows of it compared with the
// editor drawn in-process, automation showing up in it, and fifty openings
// while audio runs, layout files dropped onto it and saved again, a window
// inside an unmapped parent, and a held slider losing its editor or, through
// the server's own pointer, its host's window.

#include "../editor/ComponentImage.h"
#include "HostedPlugin.h"
#include "PaintRecorder.h"
#include "ParentXWindow.h"
#include "WindowCapture.h"
#include "XTestPointer.h"
#include "XWindowEvents.h"
#include "XdndFileDrop.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count of live heap bytes (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
// How long a change may take to reach the captured window. Generous: ctest
// runs many programs at once, and a busy machine delays the editor's polls; a
// wait ends as soon as the change shows.
constexpr int kChangeWaitMs = 20000;

// A capture that can be compared: the editor's size, and not one colour all
// over (a window the server has not drawn into yet reads back uniform).
bool usable(const CapturedWindow& c)
{
    if (c.width != 608 || c.height != 773 || c.rgb.empty())
        return false;
    return std::any_of(c.rgb.begin(), c.rgb.end(), [&](std::uint32_t p) { return p != c.rgb.front(); });
}

std::string describe(const CapturedWindow& c)
{
    if (c.width == 0 || c.height == 0)
        return "the capture failed (no viewable window)";
    if (!usable(c))
        return c.width != 608 || c.height != 773
                   ? "the capture is " + std::to_string(c.width) + " x " + std::to_string(c.height)
                   : std::string("the capture is blank");
    return "the capture is usable";
}

void savePicture(const CapturedWindow& c, const juce::String& name);

// Writes the pictures a failed comparison looked at into the picture folder
// and names them, for the failure message.
std::string keepPictures(const CapturedWindow& expected, const CapturedWindow& shown, const std::string& what)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto stem = juce::String("failed_") + test->test_suite_name() + "_" + test->name() + "_" + what;
    stem = stem.replaceCharacters("/ :", "___");
    savePicture(expected, stem + "_expected");
    savePicture(shown, stem + "_shown");
    const auto dir = juce::File(VARNOK_PICTURE_DIR).getFullPathName().toStdString() + "/" + stem.toStdString();
    return " (" + describe(shown) + "; compared pictures: " + dir + "_expected.png and " + dir + "_shown.png)";
}

// The editor in a desktop window of its own, as a host's plug-in window holds it.
struct OpenEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    // `parent`: a native window to open it in, as a host's own window holds
    // it; a top-level window when null.
    explicit OpenEditor(juce::AudioPluginInstance& plugin, void* parent = nullptr)
        : editor(plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0, parent);
        editor->setVisible(true);
    }

    ~OpenEditor()
    {
        if (editor != nullptr)
            editor->processor.editorBeingDeleted(editor.get());
    }

    unsigned long window() const
    {
        auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
        return peer != nullptr ? reinterpret_cast<unsigned long>(peer->getNativeHandle()) : 0;
    }

    CapturedWindow capture() const { return captureXWindow(window()); }

    // The host shows its own empty window until the plug-in's view is in
    // place and painted; the background picture is never black at the top left.
    bool drawn() const
    {
        const auto c = capture();
        return c.width == 608 && c.height == 773 && c.at(20, 20) != 0 && c.at(300, 740) != 0;
    }

    bool waitUntilDrawn() const
    {
        return pumpMessagesUntil([this] { return drawn(); }, 10000);
    }
};

juce::Rectangle<int> kSanityScreen{386, 39, 95, 123}; // both animate on timers of their own
juce::Rectangle<int> kSanityText{365, 210, 141, 39};

// The largest channel difference between the two pictures inside `area`,
// away from the animated screens; 255 when they differ in size.
int maxDifference(const CapturedWindow& a, const CapturedWindow& b, juce::Rectangle<int> area)
{
    if (a.width != b.width || a.height != b.height)
        return 255;
    area = area.getIntersection({0, 0, a.width, a.height});
    int worst = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (kSanityScreen.contains(x, y) || kSanityText.contains(x, y))
                continue;
            const auto pa = a.at(x, y), pb = b.at(x, y);
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int((pa >> shift) & 0xff) - int((pb >> shift) & 0xff)));
        }
    return worst;
}

CapturedWindow fromImage(const juce::Image& image)
{
    CapturedWindow c;
    c.width = image.getWidth();
    c.height = image.getHeight();
    c.rgb.resize(size_t(c.width) * size_t(c.height));
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.rgb[size_t(y) * size_t(c.width) + size_t(x)] = pixels.getPixelColour(x, y).getARGB() & 0xffffffu;
    return c;
}

// Into the build tree's picture folder, for a look by eye.
void savePicture(const CapturedWindow& c, const juce::String& name)
{
    juce::Image picture(juce::Image::RGB, std::max(1, c.width), std::max(1, c.height), false);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            picture.setPixelAt(x, y, juce::Colour(0xff000000u | c.at(x, y)));
    editor_test::savePicture(picture, name);
}

// Runs the host's loop until the editor has put `uploads` more pictures on
// the server. Its animated screens repaint on every tick of their timers, so
// this counts ticks of the editor, however slow the machine; false when the
// window stops painting before the time is up.
bool pumpEditorPaints(const OpenEditor& open, int uploads)
{
    PaintRecorder paints(open.window());
    return paints.isRecording() && pumpMessagesUntil([&] { return paints.count() >= uploads; }, kChangeWaitMs);
}

// Uploads between the two captures that must agree before the window counts
// as steady: several ticks of the editor's timers.
constexpr int kSteadyUploads = 8;

// What the window shows once the editor has settled: drawn, its timers
// running (its first tick sets the readouts, switches and overlays from the
// parameters) and two captures some ticks apart alike outside the animated
// screens. An empty capture when it does not settle in time.
CapturedWindow steadyCapture(const OpenEditor& open)
{
    if (!open.waitUntilDrawn())
        return {};
    PaintRecorder paints(open.window());
    if (!paints.isRecording())
        return {};
    auto earlier = open.capture();
    CapturedWindow steady;
    pumpMessagesUntil(
        [&]
        {
            if (paints.count() < kSteadyUploads)
                return false;
            auto now = open.capture();
            paints.reset();
            if (usable(now) && usable(earlier) && maxDifference(now, earlier, {0, 0, 608, 773}) <= 8)
            {
                steady = std::move(now);
                return true;
            }
            earlier = std::move(now);
            return false;
        },
        kChangeWaitMs);
    return steady;
}

// Under AddressSanitizer freed blocks sit in its quarantine (up to 256 MB)
// and the resident size only grows, so there the live heap is what shows a
// leak; elsewhere the resident size does.
long residentKilobytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
        if (key == "VmRSS:" && status >> value)
            return value;
    return 0;
#endif
}

// Runs blocks through the plug-in on a thread of its own, as a host's audio
// thread does, until destroyed.
struct AudioThread
{
    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running{true};
    std::atomic<long> blocks{0};
    std::thread thread;

    explicit AudioThread(juce::AudioPluginInstance& p) : plugin(p)
    {
        thread = std::thread(
            [this]
            {
                juce::AudioBuffer<float> buffer(2, 256);
                juce::MidiBuffer midi;
                while (running)
                {
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < 256; ++i)
                            buffer.setSample(ch, i, 0.1f * std::sin(0.05f * float(i + ch)));
                    plugin.processBlock(buffer, midi);
                    ++blocks;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }
};
} // namespace

template <typename Deliverable> class HostedEditorTest : public HostedDeliverableTest<Deliverable>
{
  protected:
    using Base = HostedDeliverableTest<Deliverable>;

    // Runs the host's message loop until the capture differs from `before`
    // inside `area` (or the time is up, which fails the caller's check).
    static CapturedWindow captureAfterChange(const OpenEditor& open, const CapturedWindow& before,
                                             juce::Rectangle<int> area)
    {
        CapturedWindow now;
        pumpMessagesUntil(
            [&]
            {
                now = open.capture();
                return usable(now) && maxDifference(now, before, area) > 16;
            },
            kChangeWaitMs);
        return now;
    }

    // The editor drawn in-process by the screenshot tool, at the parameter
    // values of the hosted instance.
    static CapturedWindow inProcessPicture(juce::AudioPluginInstance& plugin, const char* format)
    {
        juce::StringArray values;
        for (int i = 0; i < 18; ++i)
            values.add(juce::String(plugin.getParameters()[i]->getValue(), 9));
        juce::TemporaryFile pictureFile(".png");
        juce::ChildProcess tool;
        if (!tool.start(juce::StringArray{gScreenshotTool.getFullPathName(), pictureFile.getFile().getFullPathName(),
                                          "--format", format, "--values", values.joinIntoString(",")}))
            return {};
        tool.waitForProcessToFinish(60000);
        if (tool.getExitCode() != 0)
            return {};
        return fromImage(juce::ImageFileFormat::loadFrom(pictureFile.getFile()));
    }
};

using HostedDeliverables = ::testing::Types<HostedVst3, HostedVst2>;
class DeliverableNames
{
  public:
    template <typename T> static std::string GetName(int) { return std::is_same_v<T, HostedVst3> ? "Vst3" : "Vst2"; }
};
TYPED_TEST_SUITE(HostedEditorTest, HostedDeliverables, DeliverableNames);

TYPED_TEST(HostedEditorTest, WindowShowsTheEditorAsDrawnInProcess)
{
    auto plugin = TestFixture::load();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    // Away from the defaults, so that the comparison sees the values.
    ASSERT_TRUE(setPlainValue(*plugin, "Quality", 30.0f, 0.0f, 100.0f));
    ASSERT_TRUE(setPlainValue(*plugin, "Glitch Enable", 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(setPlainValue(*plugin, "Desync Low", 120.0f, 0.0f, 180.0f));

    OpenEditor open(*plugin);
    ASSERT_NE(open.editor, nullptr);
    EXPECT_EQ(open.editor->getWidth(), 608);
    EXPECT_EQ(open.editor->getHeight(), 773);

    const bool isVst3 = std::is_same_v<TypeParam, HostedVst3>;
    const auto reference = TestFixture::inProcessPicture(*plugin, isVst3 ? "VST3" : "VST");
    ASSERT_TRUE(usable(reference)) << "the in-process picture: " << describe(reference);

    // Wait for the first paints and ticks (the glitch switch, the overlays).
    ASSERT_TRUE(open.waitUntilDrawn()) << describe(open.capture());
    CapturedWindow shown;
    pumpMessagesUntil(
        [&]
        {
            shown = open.capture();
            return usable(shown) && maxDifference(shown, reference, {0, 0, 608, 773}) <= 8;
        },
        kChangeWaitMs);
    ASSERT_TRUE(usable(shown)) << describe(shown);
    EXPECT_LE(maxDifference(shown, reference, {0, 0, 608, 773}), 8) << keepPictures(reference, shown, "in_process");

    const juce::String name = isVst3 ? "vst3" : "vst2";
    savePicture(shown, "hosted_" + name);
    savePicture(reference, "in_process_" + name);
}

TYPED_TEST(HostedEditorTest, AutomationShowsInTheOpenWindow)
{
    auto plugin = TestFixture::load();
    ASSERT_NE(plugin, nullptr);
    OpenEditor open(*plugin);
    ASSERT_NE(open.editor, nullptr);
    const juce::Rectangle<int> glitchArea{366, 320, 204, 88}, qualityOverlay{98, 204, 82, 29},
        noiseKnob{226, 185, 37, 37};

    CapturedWindow before;

    struct Case
    {
        const char* parameter;
        float value, minimum, maximum;
        juce::Rectangle<int> area;
    };
    const Case cases[] = {
        {"Glitch Enable", 1.0f, 0.0f, 1.0f, glitchArea},
        {"Quality Enable", 1.0f, 0.0f, 1.0f, qualityOverlay},
        {"Noise", -6.0f, -90.0f, -6.0f, noiseKnob},
        {"Glitch Enable", 0.0f, 0.0f, 1.0f, glitchArea},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        before = steadyCapture(open);
        ASSERT_TRUE(usable(before)) << "the editor never settled: " << describe(open.capture());
        ASSERT_TRUE(setPlainValue(*plugin, c.parameter, c.value, c.minimum, c.maximum));
        const auto after = TestFixture::captureAfterChange(open, before, c.area);
        EXPECT_GT(maxDifference(after, before, c.area), 16)
            << keepPictures(before, after, c.parameter + ("_" + std::to_string(int(c.value))));
    }
}

TYPED_TEST(HostedEditorTest, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    auto plugin = TestFixture::load();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 256);
    const int windowsBefore = countOwnXWindows();
    const int desktopBefore = juce::Desktop::getInstance().getNumComponents();
    long residentAfterWarmUp = 0;
    {
        AudioThread audio(*plugin);
        for (int i = 0; i < 50; ++i)
        {
            {
                OpenEditor open(*plugin);
                ASSERT_NE(open.editor, nullptr) << i;
                ASSERT_TRUE(open.waitUntilDrawn()) << i;
                if (i == 0)
                {
                    EXPECT_GT(countOwnXWindows(), windowsBefore); // the count sees the open windows
                }
            }
            // The closed editor's windows leave the server before the next opening.
            ASSERT_TRUE(pumpMessagesUntil([&] { return countOwnXWindows() == windowsBefore; }, kChangeWaitMs))
                << "windows of the closed editor stay, opening " << i;
            if (i == 9)
                residentAfterWarmUp = residentKilobytes();
        }
        EXPECT_GT(audio.blocks.load(), 0);
    }
    plugin->releaseResources();
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), desktopBefore);
    EXPECT_EQ(countOwnXWindows(), windowsBefore);
    // Forty more openings after the warm-up (image cache filled, fonts made)
    // leave the memory where it was, give or take allocator slack.
    EXPECT_LT(residentKilobytes() - residentAfterWarmUp, 16 * 1024);
}

namespace
{
// The failure message is drawn in pure red into this corner.
const juce::Rectangle<int> kMessageArea{0, 0, 300, 50};

int redPixels(const CapturedWindow& c)
{
    int count = 0;
    for (int y = kMessageArea.getY(); y < std::min(c.height, kMessageArea.getBottom()); ++y)
        for (int x = kMessageArea.getX(); x < std::min(c.width, kMessageArea.getRight()); ++x)
        {
            const auto p = c.at(x, y);
            count += ((p >> 16) & 0xff) >= 200 && ((p >> 8) & 0xff) <= 60 && (p & 0xff) <= 60 ? 1 : 0;
        }
    return count;
}

// The embedded layout with "Failed to load file, reset" over it.
bool showsDefaultWithMessage(const CapturedWindow& now, const CapturedWindow& embedded)
{
    return maxDifference(now, embedded, {0, 50, 608, 723}) <= 8 &&
           maxDifference(now, embedded, {300, 0, 308, 50}) <= 8 && redPixels(now) > redPixels(embedded) + 20;
}

// The layout document that moves the help button to the middle of the bottom row.
const juce::Rectangle<int> kMovedHelpButton{300, 722, 48, 48};

bool showsMovedHelpButton(const CapturedWindow& now, const CapturedWindow& embedded)
{
    return maxDifference(now, embedded, kMovedHelpButton) > 16 && redPixels(now) <= redPixels(embedded);
}

nlohmann::json embeddedLayout()
{
    const auto text = juce::File(VARNOK_LAYOUT_JSON).loadFileAsString();
    return nlohmann::json::parse(text.toStdString());
}
} // namespace

TYPED_TEST(HostedEditorTest, HostileLayoutRectanglesBringTheDefaultByDropAndByReload)
{
    auto plugin = TestFixture::load();
    ASSERT_NE(plugin, nullptr);
    OpenEditor open(*plugin);
    ASSERT_NE(open.editor, nullptr);
    const auto embedded = steadyCapture(open);
    ASSERT_TRUE(usable(embedded)) << "the editor never settled: " << describe(open.capture());

    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("varnok-hosted-layouts", "", false);
    ASSERT_TRUE(folder.createDirectory());
    const auto pathOf = [&](const char* name)
    { return std::filesystem::u8path(folder.getChildFile(name).getFullPathName().toStdString()); };
    // Every save moves the last-write time on, so that each counts as a change.
    const auto save = [&](const char* name, const nlohmann::json& document)
    {
        const auto path = pathOf(name);
        std::error_code error;
        const auto before = std::filesystem::last_write_time(path, error);
        std::ofstream(path, std::ios::binary) << document.dump(4);
        std::filesystem::last_write_time(path, (error ? std::filesystem::last_write_time(path) : before) +
                                                   std::chrono::seconds(1));
    };
    const auto drop = [&](const char* name)
    {
        XdndFileDrop dropping(open.window(), {pathOf(name).u8string()}, 300, 600);
        return pumpMessagesUntil([&] { return dropping.step(); }, kChangeWaitMs);
    };
    const auto waitFor = [&](bool (*shows)(const CapturedWindow&, const CapturedWindow&),
                             const char* what) -> ::testing::AssertionResult
    {
        CapturedWindow now;
        if (pumpMessagesUntil(
                [&]
                {
                    now = open.capture();
                    return usable(now) && shows(now, embedded);
                },
                kChangeWaitMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "never " << what << keepPictures(embedded, now, what);
    };

    auto good = embeddedLayout();
    good["Components"]["Help Button"]["bounds"] = {{"x", 300}, {"y", 722}, {"w", 48}, {"h", 48}};
    struct Case
    {
        const char* key;
        nlohmann::json bounds;
    };
    const Case cases[] = {
        {"Build String", {{"x", 0}, {"y", 0}, {"w", 200}, {"h", 2147483647}}},
        {"Build String", {{"x", 0}, {"y", 0}, {"w", 200}, {"h", 16777216}}},
        {"Build String", {{"x", 0}, {"y", 0}, {"w", 16777216}, {"h", 20}}},
        {"Build String", {{"x", -1e9}, {"y", -1e9}, {"w", 2e9}, {"h", 2e9}}},
        {"Qualty Readout", {{"x", 100}, {"y", 200}, {"w", 80}, {"h", 2147483647}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key + (" " + c.bounds.dump()));
        auto hostile = good;
        hostile["Components"][c.key]["bounds"] = c.bounds;

        save("watched.json", good);
        ASSERT_TRUE(drop("watched.json"));
        ASSERT_TRUE(waitFor(showsMovedHelpButton, "moved_help_button"));

        save("watched.json", hostile); // reloaded by the editor's timer
        EXPECT_TRUE(waitFor(showsDefaultWithMessage, "default_with_message"));

        save("watched.json", good);
        ASSERT_TRUE(waitFor(showsMovedHelpButton, "moved_help_button"));

        save("hostile.json", hostile);
        ASSERT_TRUE(drop("hostile.json"));
        EXPECT_TRUE(waitFor(showsDefaultWithMessage, "default_with_message"));
    }
    folder.deleteRecursively();
}

namespace
{
// Pumps the host's loop in spans of `spanMs` until one of them sees no
// upload at all, or the time is up.
bool pumpUntilQuiet(PaintRecorder& paints, int spanMs, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    do
    {
        paints.reset();
        pumpMessagesUntil([] { return false; }, spanMs);
        if (paints.count() == 0)
            return true;
    } while (juce::Time::getMillisecondCounter() < deadline);
    return false;
}

// What the host hears of one parameter's gestures and, when asked, of the
// values it is sent ("value").
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    explicit GestureLog(bool logValues = false) : withValues(logValues) {}
    void parameterValueChanged(int, float) override
    {
        if (withValues)
            events.push_back("value");
    }
    void parameterGestureChanged(int, bool starting) override { events.push_back(starting ? "begin" : "end"); }
    int count(const std::string& kind) const { return int(std::count(events.begin(), events.end(), kind)); }

    bool withValues;
    std::vector<std::string> events;
};

// Listens to one parameter for as long as it lives.
struct ScopedGestureLog : GestureLog
{
    ScopedGestureLog(juce::AudioProcessorParameter& p, bool logValues) : GestureLog(logValues), parameter(p)
    {
        parameter.addListener(this);
    }
    ~ScopedGestureLog() override { parameter.removeListener(this); }
    ScopedGestureLog(const ScopedGestureLog&) = delete;
    ScopedGestureLog& operator=(const ScopedGestureLog&) = delete;

    juce::AudioProcessorParameter& parameter;
};
} // namespace

// A host that hides the plug-in's window by unmapping its own (the plug-in's
// window stays mapped inside it): the editor must stop putting pictures on
// the server, and start again, animations and all, once the host maps its
// window again. The uploads are counted at the server, from outside the
// plug-in.
TYPED_TEST(HostedEditorTest, WindowInsideAnUnmappedParentPaintsNothing)
{
    auto plugin = TestFixture::load();
    ASSERT_NE(plugin, nullptr);
    ParentXWindow host(608, 773);
    ASSERT_NE(host.id(), 0u);
    OpenEditor open(*plugin, host.nativeHandle());
    ASSERT_NE(open.editor, nullptr);
    ASSERT_TRUE(open.waitUntilDrawn()) << describe(open.capture());

    PaintRecorder paints(host.id());
    ASSERT_TRUE(paints.isRecording()) << "the X server offers no RECORD extension";
    // Shown, the sanity screens animate on every tick.
    EXPECT_TRUE(pumpMessagesUntil([&] { return paints.count() >= 10; }, kChangeWaitMs));

    host.setMapped(false);
    // The editor looks at its window once a tick; what it had already sent
    // may still arrive after the unmapping.
    ASSERT_TRUE(pumpUntilQuiet(paints, 250, kChangeWaitMs)) << "the hidden editor goes on painting";
    paints.reset();
    pumpMessagesUntil([] { return false; }, 1200); // nothing may happen: a bounded span, many ticks long
    EXPECT_EQ(paints.count(), 0) << "uploads while the window could not be seen";

    // Mapped again: the server's expose brings one picture; the animations
    // bring many more.
    host.setMapped(true);
    EXPECT_TRUE(pumpMessagesUntil([&] { return paints.count() >= 10; }, kChangeWaitMs));
    EXPECT_TRUE(open.waitUntilDrawn()) << describe(open.capture());
}

// The user holds a control while the host closes the editor, or while host
// automation hides the control: the gesture that the press opened ends there
// and then, once, so a DAW in touch or latch mode does not keep the
// parameter touched, and the later release (or none) adds nothing.
TYPED_TEST(HostedEditorTest, LosingAHeldSliderEndsItsGesture)
{
    struct Case
    {
        const char* name;
        const char* parameter;
        juce::Point<int> press; // in window coordinates
        bool closeEditor;       // or else turn the glitch off
    };
    // The "DLTA Knob" picture; the middle of the "Glitch Length Slider"
    // thumb at the parameter's default, 185 of 10..300: 97 pixels of travel
    // from x 408, a 25-pixel thumb.
    const Case cases[] = {
        {"editor closes", "Desync Delta", {244, 385}, true},
        {"glitch turned off", "Glitch Length", {408 + 97 * 175 / 290 + 12, 328}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto plugin = TestFixture::load();
        ASSERT_NE(plugin, nullptr);
        auto* held = findParameter(*plugin, c.parameter);
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(setPlainValue(*plugin, "Glitch Enable", 1.0f, 0.0f, 1.0f));
        GestureLog log;
        held->addListener(&log);
        {
            OpenEditor open(*plugin);
            ASSERT_NE(open.editor, nullptr);
            // Its first tick shows the glitch sliders.
            ASSERT_TRUE(usable(steadyCapture(open))) << "the editor never settled: " << describe(open.capture());
            // The plug-in's window lies inside the host's at its top left.
            for (const auto window : windowTree(open.window()))
                if (window != open.window())
                    sendLeftButton(window, c.press.x, c.press.y, true);
            EXPECT_TRUE(pumpMessagesUntil([&] { return !log.events.empty(); }, kChangeWaitMs));
            EXPECT_EQ(log.events, (std::vector<std::string>{"begin"}));

            if (!c.closeEditor)
            {
                ASSERT_TRUE(setPlainValue(*plugin, "Glitch Enable", 0.0f, 0.0f, 1.0f));
                EXPECT_TRUE(pumpMessagesUntil([&] { return log.events.size() >= 2; }, kChangeWaitMs));
                EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "end"})) << "when the slider hid";
                for (const auto window : windowTree(open.window()))
                    if (window != open.window())
                        sendLeftButton(window, c.press.x, c.press.y, false);
                // Ticks of the open editor after the release, which must add nothing.
                EXPECT_TRUE(pumpEditorPaints(open, kSteadyUploads));
            }
        }
        pumpMessagesUntil([&] { return log.events.size() >= 2; }, kChangeWaitMs);
        pumpMessagesUntil([] { return false; }, 200); // nothing more may follow: a bounded span
        EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "end"}));
        held->removeListener(&log);
    }
}

// A host that hides its window under a held knob the way Ardour does: it
// unmaps its own top-level window and keeps the editor, so the plug-in's
// framework hears of no hiding. The user's hand is the server's pointer: the
// press and drag reach the knob through the server, the button comes up while
// nothing of the plug-in can be seen (so the release reaches some other
// window), and once the window is back the pointer moves over the knob with
// no button. The gesture ends at the unmapping, exactly once; nothing is
// written after it; and the next press turns the knob as any press does.
TYPED_TEST(HostedEditorTest, HostUnmappingItsWindowUnderAHeldKnobEndsTheGesture)
{
    auto plugin = TestFixture::load();
    ASSERT_NE(plugin, nullptr);
    auto* distortion = findParameter(*plugin, "Distortion");
    ASSERT_NE(distortion, nullptr);
    XTestPointer hand;
    ASSERT_TRUE(hand.isAvailable()) << "the X server offers no XTEST extension";
    // Right of where the editor tests open their windows, so that the
    // pointer lands on this one.
    const juce::Point<int> origin{640, 0};
    ParentXWindow host(608, 773, origin.x, origin.y);
    ASSERT_NE(host.id(), 0u);
    OpenEditor open(*plugin, host.nativeHandle());
    ASSERT_NE(open.editor, nullptr);
    ASSERT_TRUE(usable(steadyCapture(open))) << "the editor never settled: " << describe(open.capture());

    ScopedGestureLog log(*distortion, true);
    const auto knob = origin + juce::Point<int>{244, 90}; // the middle of the "Distortion Knob" picture
    // The server has the motion once moveTo returns; the editor has handled
    // it by the time it has painted some ticks later.
    const auto moveTo = [&](juce::Point<int> p)
    {
        hand.moveTo(p.x, p.y);
        EXPECT_TRUE(pumpEditorPaints(open, 2)) << "the editor stopped painting";
    };
    const auto pressAndDragUp = [&]
    {
        hand.pressAt(knob.x, knob.y);
        EXPECT_TRUE(pumpMessagesUntil([&] { return log.count("begin") == 1; }, kChangeWaitMs));
        moveTo(knob.translated(0, -30));
        EXPECT_TRUE(pumpMessagesUntil([&] { return log.count("value") > 0; }, kChangeWaitMs)) << "the drag turns it";
    };

    pressAndDragUp();
    ASSERT_FALSE(log.events.empty());
    ASSERT_EQ(log.events.front(), "begin");

    host.setMapped(false);
    EXPECT_TRUE(pumpMessagesUntil([&] { return log.count("end") > 0; }, kChangeWaitMs)) << "no end at the unmapping";
    EXPECT_EQ(log.count("begin"), 1);
    EXPECT_EQ(log.count("end"), 1);
    EXPECT_EQ(log.events.back(), "end");
    const auto atUnmapping = log.events;
    const float valueAtUnmapping = distortion->getValue();

    hand.releaseLeftButton();
    pumpMessagesUntil([] { return false; }, 200); // hidden, nothing may happen: a bounded span
    host.setMapped(true);
    EXPECT_TRUE(open.waitUntilDrawn()) << describe(open.capture());
    for (const int up : {50, 70, 90})
        moveTo(knob.translated(0, -up));
    // Several of the knob's polls (every 62 ms; the uploads come every 16 ms).
    EXPECT_TRUE(pumpEditorPaints(open, 40)) << "the editor stopped painting";
    EXPECT_EQ(log.events, atUnmapping) << "heard after the unmapping";
    EXPECT_EQ(distortion->getValue(), valueAtUnmapping);

    // A fresh press is a press like any other.
    log.events.clear();
    pressAndDragUp();
    hand.releaseLeftButton();
    EXPECT_TRUE(pumpMessagesUntil([&] { return log.count("end") == 1; }, kChangeWaitMs));
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.front(), "begin");
    EXPECT_EQ(log.events.back(), "end");
}
