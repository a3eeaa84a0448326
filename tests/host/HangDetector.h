#pragma once

// A watchdog for a step that must return: when it has not within its
// deadline, the program prints what hung (and, where gdb is installed, every
// thread's stack) and aborts, for a hang cannot be recovered from in-process.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#include <unistd.h>
#endif

class HangDetector
{
  public:
    explicit HangDetector(std::string stepIn, std::chrono::seconds deadlineIn = std::chrono::minutes(1))
        : step(std::move(stepIn)), deadline(deadlineIn), watcher([this] { watch(); })
    {
    }

    ~HangDetector()
    {
        {
            const std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        cv.notify_all();
        watcher.join();
    }

    HangDetector(const HangDetector&) = delete;
    HangDetector& operator=(const HangDetector&) = delete;

  private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m);
        if (cv.wait_for(lock, deadline, [this] { return done; }))
            return;
        std::fprintf(stderr, "%s has not returned after %lld s\n", step.c_str(),
                     static_cast<long long>(deadline.count()));
        printStacks();
        std::abort();
    }

    static void printStacks()
    {
#if defined(__linux__)
        if (::access("/usr/bin/gdb", X_OK) != 0)
            return;
        // Yama may let only a declared tracer attach to a running process.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        std::fflush(stderr);
        const auto command =
            "/usr/bin/gdb -nx -batch -p " + std::to_string(::getpid()) + " -ex 'thread apply all bt' 1>&2 2>/dev/null";
        [[maybe_unused]] const auto status = std::system(command.c_str());
#endif
    }

    const std::string step;
    const std::chrono::seconds deadline;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread watcher;
};
