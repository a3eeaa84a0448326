// The editor window of each Windows deliverable, opened under Wine as a host
// opens it: a desktop window of the fixed 608 x 773 size that paints, keeps
// repainting its animated screens and what the host automates, closes and
// opens again; a window that wakes its threads no more often than a display
// refreshes, and that costs next to nothing each time it opens and closes.
// (Under Wine the vertical blank cannot be had and memory fonts are never
// freed; the Linux host tests compare what the window shows in detail.)
#include "../host/HostedPlugin.h"

#include "../../editor/PlainWindowsHeader.h"

#define PSAPI_VERSION 2 // GetProcessMemoryInfo from kernel32
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 608;
constexpr int kHeight = 773;

// Where the editor draws what moves on its own and what follows the
// "Quality" parameter, in window pixels (from the layout document).
const juce::Rectangle<int> kSanityScreen{386, 39, 95, 123};
const juce::Rectangle<int> kSanityText{365, 210, 141, 39};
const juce::Rectangle<int> kQualtyReadout{96, 202, 86, 33};

// A window's pixels as the system holds them (0x00RRGGBB, row by row).
struct Capture
{
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[size_t(y * kWidth + x)]; }

    bool differsFrom(const Capture& other, juce::Rectangle<int> area) const
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (at(x, y) != other.at(x, y))
                    return true;
        return false;
    }

    bool isOneColour() const
    {
        for (auto p : pixels)
            if (p != pixels.front())
                return false;
        return true;
    }

    // Saved beside the test's output, for looking at when a check fails.
    void save(const juce::String& name) const
    {
        juce::Image image(juce::Image::RGB, kWidth, kHeight, false);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixelAt(x, y, juce::Colour(0xff000000 | at(x, y)));
        auto file = juce::File::getCurrentWorkingDirectory().getChildFile("wine_editor_" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
};

Capture capture(HWND window)
{
    Capture c;
    c.pixels.resize(size_t(kWidth) * size_t(kHeight));
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr)
    {
        auto* previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        for (size_t i = 0; i < c.pixels.size(); ++i)
            c.pixels[i] = p[i] & 0x00ffffffu;
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, source);
    return c;
}

// The plug-in's own window: the innermost window of the editor's size under
// the host's (the host's editor component embeds it).
HWND pluginWindowOf(juce::AudioProcessorEditor& editor)
{
    auto* top = static_cast<HWND>(editor.getPeer()->getNativeHandle());
    HWND found = nullptr;
    EnumChildWindows(
        top,
        [](HWND w, LPARAM result) -> BOOL
        {
            RECT r{};
            if (GetClientRect(w, &r) && r.right - r.left == kWidth && r.bottom - r.top == kHeight)
                *reinterpret_cast<HWND*>(result) = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found != nullptr ? found : top;
}

// Dispatches every message already waiting, the window's paints included.
void dispatchWaitingMessages()
{
    MSG m;
    for (int i = 0; i < 10000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Runs the message loop for a while as a host's loop does: asleep until a
// message arrives.
void runMessageLoopFor(int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(ms);
    for (auto now = juce::Time::getMillisecondCounter(); now < end; now = juce::Time::getMillisecondCounter())
    {
        MsgWaitForMultipleObjectsEx(0, nullptr, end - now, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        dispatchWaitingMessages();
    }
}

// This process's id on the Linux side, which run_under_wine.sh hands over
// (Wine opens /proc/self in its server's process, not in ours).
juce::String unixProcessId()
{
    return juce::SystemStats::getEnvironmentVariable("VARNOK_WINE_UNIX_PID", {});
}

// How often each thread of this process has gone to sleep of its own accord,
// by the thread's id on the Linux side, read from /proc through Wine's Z: drive.
std::map<juce::String, long> voluntarySwitchesByThread()
{
    std::map<juce::String, long> switches;
    const juce::File tasks("Z:\\proc\\" + unixProcessId() + "\\task");
    for (const auto& task : tasks.findChildFiles(juce::File::findDirectories, false))
    {
        std::ifstream status(task.getChildFile("status").getFullPathName().toStdString());
        std::string key;
        while (status >> key)
        {
            if (key == "voluntary_ctxt_switches:")
            {
                long value = -1;
                status >> value;
                switches[task.getFileName()] = value;
                break;
            }
            status.ignore(4096, '\n');
        }
    }
    return switches;
}

size_t workingSetBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.WorkingSetSize : 0;
}

// An editor on the desktop, as a host shows it, taken down as a host does.
class OpenEditor
{
  public:
    // On the desktop, or inside `hostWindow`.
    explicit OpenEditor(juce::AudioPluginInstance& plugin, juce::Component* hostWindow = nullptr)
        : editor(plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->setTopLeftPosition(0, 0);
        if (hostWindow != nullptr)
            hostWindow->addChildComponent(*editor);
        else
            editor->addToDesktop(0);
        editor->setVisible(true);
    }

    ~OpenEditor()
    {
        if (editor != nullptr)
            editor->processor.editorBeingDeleted(editor.get());
    }

    juce::AudioProcessorEditor* operator->() const { return editor.get(); }
    bool isOpen() const { return editor != nullptr && editor->getPeer() != nullptr; }
    HWND window() const { return pluginWindowOf(*editor); }

    // The first picture the window shows, once it has painted one.
    Capture waitForFirstPicture() const
    {
        Capture shown;
        pumpMessagesUntil(
            [&]
            {
                shown = capture(window());
                return !shown.isOneColour();
            },
            20000);
        return shown;
    }

    // A picture that differs from `earlier` within `area`; false if none came.
    bool waitForChange(const Capture& earlier, juce::Rectangle<int> area, Capture& later) const
    {
        return pumpMessagesUntil(
            [&]
            {
                later = capture(window());
                return later.differsFrom(earlier, area);
            },
            20000);
    }

  private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

template <typename Deliverable> void opensAtItsFixedSizeAndRepaints()
{
    auto plugin = Deliverable::load();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE(opening);
        OpenEditor editor(*plugin);
        ASSERT_TRUE(editor.isOpen());
        EXPECT_EQ(editor->getWidth(), kWidth);
        EXPECT_EQ(editor->getHeight(), kHeight);
        EXPECT_TRUE(editor->isShowing());
        EXPECT_EQ(editor->getPeer()->getBounds().getWidth(), kWidth);
        EXPECT_EQ(editor->getPeer()->getBounds().getHeight(), kHeight);

        const auto first = editor.waitForFirstPicture();
        ASSERT_FALSE(first.isOneColour()) << "the window never painted";

        // The sanity screens move on their own, frame after frame.
        Capture moved;
        const bool screenMoved = editor.waitForChange(first, kSanityScreen, moved);
        Capture typed;
        const bool textMoved = editor.waitForChange(moved, kSanityText, typed);
        if (!screenMoved || !textMoved)
            first.save(juce::String(opening) + "_first");
        ASSERT_TRUE(screenMoved) << "the sanity screen never repainted";
        ASSERT_TRUE(textMoved) << "the sanity text never repainted";

        if (opening == 0)
        {
            // The readout shows the parameter's value, not the "0 %" the
            // window starts from: moving the parameter to 0 % changes it.
            Capture atZero;
            ASSERT_TRUE(setPlainValue(*plugin, "Quality", 0.0f, 0.0f, 100.0f));
            const bool followed = editor.waitForChange(typed, kQualtyReadout, atZero);
            if (!followed)
                typed.save("quality_readout");
            EXPECT_TRUE(followed)
                << "the readout showed 0 % before the parameter was moved there, or never followed it";
        }
    }
}
} // namespace

TEST(WineEditor, Vst3OpensAtItsFixedSizeAndRepaints)
{
    opensAtItsFixedSizeAndRepaints<HostedVst3>();
}

TEST(WineEditor, Vst2OpensAtItsFixedSizeAndRepaints)
{
    opensAtItsFixedSizeAndRepaints<HostedVst2>();
}

// Where the vertical blank fails, the window's repaints once rode on a thread
// that retried it every millisecond, some 1,500 to 1,800 times a second. With
// the editor open, no thread may wake more than 300 times a second, over two
// seconds of a host's message loop. What is counted is how often each thread
// went to sleep of its own accord; under Wine a JUCE thread's wake-up costs up
// to three of those (its wait, and the Wine server's replies to the message it
// posts and to the wait for that message's callback), so the count allowed is
// three per wake-up. The host's own message thread, whose every message is a
// round trip to the Wine server, is left out.
TEST(WineEditor, Vst3ThreadsWakeNoMoreOftenThanADisplayRefreshes)
{
    auto plugin = HostedVst3::load();
    ASSERT_NE(plugin, nullptr);
    OpenEditor editor(*plugin);
    ASSERT_TRUE(editor.isOpen());
    ASSERT_FALSE(editor.waitForFirstPicture().isOneColour()) << "the window never painted";

    constexpr int kWindowMs = 2000;
    constexpr long kMostWakeUps = 300 * kWindowMs / 1000;
    constexpr long kMostSleeps = 3 * kMostWakeUps;
    const auto pid = unixProcessId();
    ASSERT_TRUE(pid.containsOnly("0123456789") && pid.isNotEmpty())
        << "run under run_under_wine.sh, which names the process";
    const auto before = voluntarySwitchesByThread();
    ASSERT_GT(before.size(), 1u) << "the process's threads are not listed under /proc/" << pid;
    runMessageLoopFor(kWindowMs);
    const auto after = voluntarySwitchesByThread();

    long busiest = 0;
    juce::String busiestThread;
    for (const auto& [thread, count] : after)
    {
        if (thread == pid) // the host's message thread
            continue;
        const auto earlier = before.find(thread);
        const long slept = earlier != before.end() ? count - earlier->second : count;
        if (slept > busiest)
        {
            busiest = slept;
            busiestThread = thread;
        }
    }
    std::printf("busiest thread %s: %ld sleeps in %d ms\n", busiestThread.toRawUTF8(), busiest, kWindowMs);
    EXPECT_LE(busiest, kMostSleeps) << "thread " << busiestThread << " wakes too often";
}

// Each opening once added both embedded fonts to the system again (Wine never
// frees a memory font) and grew the process by some 366 kB. After 100
// openings, which fill every cache, 200 more may add at most 40 kB each.
TEST(WineEditor, Vst3OpeningAndClosingCostsNoMemory)
{
    auto plugin = HostedVst3::load();
    ASSERT_NE(plugin, nullptr);
    constexpr int kSettling = 100;
    constexpr int kMeasured = 200;
    constexpr size_t kMostBytesPerCycle = 40 * 1024;

    // The editors open inside one window of the host's, as a DAW embeds them:
    // a desktop window of its own would wait on every close for a window
    // manager that Xvfb does not have.
    juce::Component hostWindow;
    hostWindow.setBounds(0, 0, kWidth, kHeight);
    hostWindow.addToDesktop(0);
    hostWindow.setVisible(true);
    const auto cycle = [&plugin, &hostWindow]
    {
        OpenEditor editor(*plugin, &hostWindow);
        ASSERT_TRUE(editor.isOpen());
        dispatchWaitingMessages(); // its first paint and what it posted on opening
    };

    for (int i = 0; i < kSettling; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle());
    dispatchWaitingMessages();
    const auto settled = workingSetBytes();
    ASSERT_GT(settled, 0u);

    for (int i = 0; i < kMeasured; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle());
    dispatchWaitingMessages();
    const auto grown = workingSetBytes();

    const double perCycle = (double(grown) - double(settled)) / kMeasured;
    std::printf("working set %.1f MB after %d cycles, %.1f MB after %d: %.1f kB a cycle\n", double(settled) / 1048576.0,
                kSettling, double(grown) / 1048576.0, kSettling + kMeasured, perCycle / 1024.0);
    EXPECT_LE(perCycle, double(kMostBytesPerCycle));
}
