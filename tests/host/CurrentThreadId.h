#pragma once

// The id a thread of this process is known by to the system, for telling
// the plug-in's own threads from the host's.

#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include <sys/syscall.h>
#include <unistd.h>
#endif

// The system's id of the calling thread (on Linux as /proc/self/task lists it).
inline long currentThreadId()
{
#if JUCE_LINUX
    return static_cast<long>(::syscall(SYS_gettid));
#else
    return static_cast<long>(reinterpret_cast<juce::pointer_sized_int>(juce::Thread::getCurrentThreadId()));
#endif
}
