// A host killed with the editor open: the editor's image in System V shared
// memory must go with the last process using it (the X server, once it sees
// the host gone), not stay behind until the machine restarts. The host is a
// child process running this program's KilledHostChild test, which opens the
// editor and waits to be killed; segments are told apart by their creator's
// process id, so that other programs' segments on the machine do not count.
#include "FrameWithoutRunLoop.h"
#include "RawVst3Effect.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include "ParentXWindow.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr const char* kChildVariable = "VARNOK_KILLED_HOST_CHILD";

struct Segment
{
    int id = -1;
    long long bytes = 0;
    long attachments = 0;
    bool markedForRemoval = false; // SHM_DEST in the mode the table shows
};

// The shared-memory segments process `creator` made that still exist, from
// /proc/sysvipc/shm (columns found by the names in its header).
std::vector<Segment> segmentsCreatedBy(pid_t creator)
{
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);
    std::istringstream header(line);
    std::vector<std::string> names;
    for (std::string name; header >> name;)
        names.push_back(name);
    const auto column = [&](const char* name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        return -1;
    };
    const int id = column("shmid"), perms = column("perms"), size = column("size"), cpid = column("cpid"),
              nattch = column("nattch");
    std::vector<Segment> found;
    if (id < 0 || perms < 0 || size < 0 || cpid < 0 || nattch < 0)
        return found;
    while (std::getline(table, line))
    {
        std::istringstream row(line);
        std::vector<std::string> fields;
        for (std::string field; row >> field;)
            fields.push_back(field);
        if (int(fields.size()) < int(names.size()) || std::stol(fields[size_t(cpid)]) != long(creator))
            continue;
        found.push_back({std::stoi(fields[size_t(id)]), std::stoll(fields[size_t(size)]),
                         std::stol(fields[size_t(nattch)]),
                         (std::stol(fields[size_t(perms)], nullptr, 8) & 01000) != 0});
    }
    return found;
}

// Waits (polling, up to a generous deadline) until `ready` holds; false if it never did.
template <typename Condition> bool waitFor(Condition ready, std::chrono::seconds deadline = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!ready())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool stillRunning(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, WNOHANG) == 0;
}
} // namespace

// The child's side: the editor opened in a window of its own, without a run
// loop, so that the plug-in's message thread paints it; then it waits to be
// killed (or gives up when its parent is gone).
TEST(KilledHostChild, OpensTheEditorAndWaitsToBeKilled)
{
    if (std::getenv(kChildVariable) == nullptr)
        GTEST_SKIP() << "run by KilledHost as its child process";
    const auto parent = ::getppid();
    RawVst3Effect effect;
    ASSERT_TRUE(effect.isReady());
    // Clear of the windows the other tests read back or the soak opens.
    ParentXWindow window(608, 773, 640, 800);
    FrameWithoutRunLoop frame;
    auto* view = effect.createEditorView();
    ASSERT_NE(view, nullptr);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(window.nativeHandle(), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultTrue);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (::getppid() == parent && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::_Exit(1);
}

// Once the editor's image is in shared memory, attached by the host and the
// X server (larger than the 50 x 50 probe JUCE makes first), and marked for
// removal (which follows the server's attachment at once), the host is
// killed. When the server has let go of the host's segments, none may be left.
TEST(KilledHost, LeavesNoSharedMemorySegmentBehind)
{
    const std::string self =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName().toStdString();
    std::vector<std::string> arguments = {
        self, gVst3Binary.getFullPathName().toStdString(), gVst2Binary.getFullPathName().toStdString(),
        gScreenshotTool.getFullPathName().toStdString(), "--gtest_filter=KilledHostChild.*"};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = {std::string(kChildVariable) + "=1"};
    for (char** e = environ; *e != nullptr; ++e)
        variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);

    const auto editorImage = [&](bool marked)
    {
        for (const auto& segment : segmentsCreatedBy(child))
            if (segment.bytes > 50 * 50 * 4 && segment.attachments >= 2 && (segment.markedForRemoval || !marked))
                return true;
        return false;
    };
    bool shared = false;
    waitFor(
        [&]
        {
            shared = editorImage(false);
            return shared || !stillRunning(child);
        });
    EXPECT_TRUE(shared && waitFor([&] { return editorImage(true); }, std::chrono::seconds(20)))
        << "the editor's image in shared memory is not marked for removal";
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(shared) << "the host's editor never had an image in shared memory";

    EXPECT_TRUE(waitFor(
        [&]
        {
            for (const auto& segment : segmentsCreatedBy(child))
                if (segment.attachments > 0)
                    return false;
            return true;
        }))
        << "the X server still holds the killed host's segments";

    const auto left = segmentsCreatedBy(child);
    for (const auto& segment : left)
    {
        ADD_FAILURE() << "segment " << segment.id << " of " << segment.bytes << " bytes left behind by the killed host";
        ::shmctl(segment.id, IPC_RMID, nullptr);
    }
}

#endif
