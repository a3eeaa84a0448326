#pragma once

#include <cstdint>
#include <filesystem>

// The layout file last dropped onto the editor. The processor only keeps it,
// so it outlives the editor window; the state never saves it. Message thread
// only: the audio thread never touches it.
struct LayoutFileWatch
{
    // Absolute path of the dropped file; empty means nothing is watched.
    std::filesystem::path path;
    // The file's last-write time as the file system reports it (its own clock
    // and resolution), 0 until first read. Only ever compared for equality.
    std::int64_t lastWriteTime = 0;

    // Reads the file's current last-write time (following symbolic links)
    // into lastWriteTime. False when it cannot be read; lastWriteTime then
    // keeps its value. An empty path does nothing and reports true.
    bool refreshTime();

    // The file's current last-write time, or false when it cannot be read.
    bool readTime(std::int64_t& time) const;
};
