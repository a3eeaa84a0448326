#pragma once

// Reads a file from outside the plug-in without ever waiting on it: the path
// is opened without blocking and the opened file itself is checked, so a path
// swapped for a pipe or a device between any check and the open is refused,
// not waited on. Any thread; no framework types.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The bytes of the regular file at `path` (symbolic links followed), read
// through the one handle that was checked; nothing for anything that is not a
// regular file on disk, cannot be opened or read, or holds more than maxBytes.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);
