// A host that hides the plug-in's window by unmapping its own top-level
// window through X, as Ardour does, without a word to the plug-in: while it
// stays unmapped the editor runs no timer and sends the X server nothing;
// mapped again, its first frame already shows what changed meanwhile; covered
// by another window but mapped, it ticks on. Timer callbacks are counted in
// the loaded module itself, X requests at the server (RECORD), uploads too.

#include "HostedPlugin.h"

#if JUCE_LINUX

#include "PaintRecorder.h"
#include "ParentXWindow.h"
#include "WindowCapture.h"
#include "XWindowEvents.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#undef Status
#undef None
#undef Bool
#undef KeyPress
#undef KeyRelease

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kWaitMs = 20000; // generous: ctest shares one machine and one server

// The module's count of its timers' callbacks, read in place: it sits right
// after a tag in the module's writable data. Read through /proc/self/mem, so
// that a sanitizer's poisoned bytes between the module's globals are copied
// by the kernel instead of touched.
class ModuleCallbackCount
{
  public:
    explicit ModuleCallbackCount(const juce::File& module)
    {
        static const char tag[] = "VARNOK clocked timer callbacks";
        memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
        std::error_code error;
        const auto path = std::filesystem::canonical(module.getFullPathName().toStdString(), error).string();
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (memory >= 0 && std::getline(maps, line))
        {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, file;
            fields >> range >> perms >> offset >> device >> inode >> file;
            if (file != path || perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w')
                continue;
            const auto dash = range.find('-');
            const auto begin = std::stoull(range.substr(0, dash), nullptr, 16);
            const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
            std::vector<char> bytes(end - begin);
            if (::pread(memory, bytes.data(), bytes.size(), off_t(begin)) != ssize_t(bytes.size()))
                continue;
            for (std::size_t i = 0; i + 40 <= bytes.size(); i += 8)
                if (std::memcmp(bytes.data() + i, tag, sizeof tag) == 0)
                    counter = begin + i + 32;
        }
    }

    ~ModuleCallbackCount()
    {
        if (memory >= 0)
            ::close(memory);
    }

    bool isFound() const noexcept { return counter != 0; }

    std::uint64_t now() const
    {
        std::uint64_t value = 0;
        if (counter != 0 && ::pread(memory, &value, sizeof value, off_t(counter)) != ssize_t(sizeof value))
            value = 0;
        return value;
    }

    ModuleCallbackCount(const ModuleCallbackCount&) = delete;
    ModuleCallbackCount& operator=(const ModuleCallbackCount&) = delete;

  private:
    int memory = -1;
    unsigned long long counter = 0; // its address
};

// Every request that reaches the server from the clients that are not the
// host's (its framework's connection, its bare top-level window's, this
// recorder's own), when it comes from the plug-in's framework connection or
// names a window of the host's tree: the requests the plug-in makes about
// its window, on whatever connection it makes them. Other programs sharing
// the server touch windows of their own. Releasing resources and extension
// requests are left out: the framework frees an idle window's shared-memory
// drawing buffer when it likes (the uploads are counted apart).
class PluginRequestRecorder
{
  public:
    PluginRequestRecorder(unsigned long hostWindow, unsigned long hostFrameworkWindow)
    {
        control = XOpenDisplay(nullptr);
        data = XOpenDisplay(nullptr);
        int major = 0, minor = 0;
        if (control == nullptr || data == nullptr || !XRecordQueryVersion(control, &major, &minor))
            return;
        mask = resourceMask(control);
        tree = windowTree(hostWindow);
        excluded = {hostWindow & ~mask, hostFrameworkWindow & ~mask, resourceBase(control) & ~mask,
                    resourceBase(data) & ~mask};
        for (auto w : tree)
            if (excluded.count(w & ~mask) == 0)
                pluginBase = w & ~mask; // the plug-in's own window, made on its framework's connection

        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = 1;
        range->core_requests.last = 127;
        range->ext_requests.ext_major.first = 128;
        range->ext_requests.ext_major.last = 255;
        range->ext_requests.ext_minor.first = 0;
        range->ext_requests.ext_minor.last = 0xffff;
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(control, XRecordFromClientSequence, &clients, 1, &range, 1);
        XFree(range);
        XSync(control, False);
        if (context == 0)
            return;
        XRecordEnableContextAsync(data, context, &PluginRequestRecorder::intercept, reinterpret_cast<XPointer>(this));
        take();
    }

    ~PluginRequestRecorder()
    {
        if (context != 0)
        {
            XRecordDisableContext(control, context);
            XSync(control, False);
            XRecordProcessReplies(data);
            XRecordFreeContext(control, context);
            XSync(control, False);
        }
        if (data != nullptr)
            XCloseDisplay(data);
        if (control != nullptr)
            XCloseDisplay(control);
    }

    bool isRecording() const noexcept { return context != 0 && pluginBase != 0; }

    // What reached the server since the last reset, after a round trip that
    // lets in everything sent before the call.
    std::vector<int> requests()
    {
        take();
        return seen;
    }
    void reset()
    {
        take();
        seen.clear();
    }

    PluginRequestRecorder(const PluginRequestRecorder&) = delete;
    PluginRequestRecorder& operator=(const PluginRequestRecorder&) = delete;

  private:
    // A connection's resource base and mask: Xlib keeps them in fields it
    // names private3 and private4.
    static unsigned long resourceBase(Display* d) { return reinterpret_cast<_XPrivDisplay>(d)->private3; }
    static unsigned long resourceMask(Display* d) { return reinterpret_cast<_XPrivDisplay>(d)->private4; }

    void take()
    {
        if (context == 0)
            return;
        XSync(control, False);
        XRecordProcessReplies(data);
    }

    static void intercept(XPointer closure, XRecordInterceptData* r)
    {
        auto& self = *reinterpret_cast<PluginRequestRecorder*>(closure);
        const std::size_t size = std::size_t(r->data_len) * 4;
        if (r->category == XRecordFromClient && size >= 4)
        {
            const auto* bytes = r->data;
            const unsigned long client = r->id_base & ~self.mask;
            std::uint32_t named = 0;
            if (size >= 8)
                std::memcpy(&named, bytes + 4, sizeof named);
            const bool aboutTree =
                std::find(self.tree.begin(), self.tree.end(), (unsigned long)named) != self.tree.end();
            const int opcode = bytes[0];
            const bool release = opcode == X_FreePixmap || opcode == X_FreeGC || opcode >= 128;
            if (self.excluded.count(client) == 0 && (client == self.pluginBase || aboutTree) && !release)
                self.seen.push_back(opcode);
        }
        XRecordFreeData(r);
    }

    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    unsigned long mask = 0;
    unsigned long pluginBase = 0;
    std::set<unsigned long> excluded;
    std::vector<unsigned long> tree;
    std::vector<int> seen;
};

// Runs the host's loop in slices of 1 ms, so that the caller sees each frame
// the plug-in draws before the next one (they come one display refresh apart).
bool pumpFinelyUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    return true;
}

// Runs the host's loop for `spanMs`: the span over which nothing may happen.
void pumpFor(int spanMs)
{
    pumpMessagesUntil([] { return false; }, spanMs);
}

// Pumps in spans of `spanMs` until one of them sees the count unchanged.
bool pumpUntilStill(const ModuleCallbackCount& count, int spanMs)
{
    return pumpMessagesUntil(
        [&]
        {
            const auto before = count.now();
            pumpFor(spanMs);
            return count.now() == before;
        },
        kWaitMs);
}

// The largest channel difference between two captures inside `area`.
int maxDifference(const CapturedWindow& a, const CapturedWindow& b, juce::Rectangle<int> area)
{
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return 255;
    int worst = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int shift : {0, 8, 16})
                worst =
                    std::max(worst, std::abs(int((a.at(x, y) >> shift) & 0xff) - int((b.at(x, y) >> shift) & 0xff)));
    return worst;
}

// The "Decode Knob" picture, in the default layout.
const juce::Rectangle<int> kDecodeKnob{517, 214, 28, 28};

struct HostedWindow
{
    explicit HostedWindow(juce::AudioPluginInstance& plugin) : host(608, 773)
    {
        editor.reset(plugin.createEditorIfNeeded());
        if (editor == nullptr || host.id() == 0)
            return;
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0, host.nativeHandle());
        editor->setVisible(true);
    }

    ~HostedWindow()
    {
        if (editor != nullptr)
            editor->processor.editorBeingDeleted(editor.get());
    }

    unsigned long frameworkWindow() const
    {
        auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
        return peer != nullptr ? reinterpret_cast<unsigned long>(peer->getNativeHandle()) : 0;
    }

    CapturedWindow capture() const { return captureXWindow(host.id()); }

    bool drawn() const
    {
        const auto c = capture();
        return c.width == 608 && c.height == 773 && c.at(20, 20) != 0 && c.at(300, 740) != 0;
    }

    ParentXWindow host;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

template <typename Deliverable> class UnmappedEditorTest : public HostedDeliverableTest<Deliverable>
{
  protected:
    static juce::File module() { return std::is_same_v<Deliverable, HostedVst3> ? gVst3Binary : gVst2Binary; }
};

using UnmappedDeliverables = ::testing::Types<HostedVst3, HostedVst2>;
class UnmappedNames
{
  public:
    template <typename T> static std::string GetName(int) { return std::is_same_v<T, HostedVst3> ? "Vst3" : "Vst2"; }
};
TYPED_TEST_SUITE(UnmappedEditorTest, UnmappedDeliverables, UnmappedNames);

TYPED_TEST(UnmappedEditorTest, StopsWhileTheHostKeepsItsWindowUnmappedAndCatchesUpInItsFirstFrame)
{
    auto plugin = TestFixture::load();
    ASSERT_NE(plugin, nullptr);
    auto* decode = findParameter(*plugin, "Decode");
    ASSERT_NE(decode, nullptr);
    decode->setValueNotifyingHost(0.0f);

    HostedWindow window(*plugin);
    ASSERT_NE(window.editor, nullptr);
    ASSERT_TRUE(pumpMessagesUntil([&] { return window.drawn(); }, kWaitMs));
    const ModuleCallbackCount callbacks(TestFixture::module());
    ASSERT_TRUE(callbacks.isFound()) << "no callback count in the loaded module";

    // Shown: the editor and its screens tick.
    auto before = callbacks.now();
    EXPECT_TRUE(pumpMessagesUntil([&] { return callbacks.now() >= before + 40; }, kWaitMs));

    const auto shownPicture = window.capture();

    // Covered by another window, but mapped: the ticks go on.
    {
        ParentXWindow cover(608, 773);
        ASSERT_NE(cover.id(), 0u);
        before = callbacks.now();
        EXPECT_TRUE(pumpMessagesUntil([&] { return callbacks.now() >= before + 40; }, kWaitMs))
            << "a covered window stopped ticking";
    }

    PluginRequestRecorder requests(window.host.id(), window.frameworkWindow());
    ASSERT_TRUE(requests.isRecording()) << "the X server offers no RECORD extension";
    PaintRecorder paints(window.host.id());
    ASSERT_TRUE(paints.isRecording());

    window.host.setMapped(false);
    EXPECT_TRUE(pumpUntilStill(callbacks, 250)) << "the unmapped editor goes on ticking";

    // Over two seconds unmapped: no callback, no request. Meanwhile the host
    // automates the knob, which shows nowhere yet.
    requests.reset();
    paints.reset();
    before = callbacks.now();
    decode->setValueNotifyingHost(1.0f);
    pumpFor(2000);
    EXPECT_EQ(callbacks.now(), before) << "timer callbacks while unmapped";
    const auto made = requests.requests();
    EXPECT_TRUE(made.empty()) << made.size() << " X requests while unmapped, the first of opcode "
                              << (made.empty() ? 0 : made.front());
    EXPECT_EQ(paints.count(), 0) << "uploads while unmapped";

    // Mapped again: the very first frame put on screen shows the knob turned.
    paints.reset();
    window.host.setMapped(true);
    ASSERT_TRUE(pumpFinelyUntil([&] { return paints.count() > 0; }, kWaitMs));
    const auto firstFrame = window.capture();
    EXPECT_GT(maxDifference(firstFrame, shownPicture, kDecodeKnob), 64) << "the first frame shows the old value";

    // And the editor ticks again.
    before = callbacks.now();
    EXPECT_TRUE(pumpMessagesUntil([&] { return callbacks.now() >= before + 40; }, kWaitMs));
}

#endif
