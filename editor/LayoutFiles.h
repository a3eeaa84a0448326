#pragma once

// Layout files from outside the plug-in: the checks a dropped file must pass
// before it is applied and watched, and the re-read of a watched file whose
// last-write time changed. A file's text can place components and change
// texts, nothing more: no path named inside it is ever opened.
// Message thread only.

#include "processor/LayoutFileWatch.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>

class LayoutFiles
{
  public:
    // Far beyond any layout (the embedded one is 21 kB); larger files are
    // never read whole.
    static constexpr juce::int64 kMaxBytes = 1 << 20;

    // The file's text as juce::File::loadFileAsString decodes it (UTF-8, or
    // UTF-16 with a byte-order mark); empty for a missing file, a directory,
    // anything but a regular file, or a file larger than kMaxBytes. Never
    // waits on the path: the file is opened without blocking and checked
    // once open.
    static std::string readText(const juce::File& file);

    struct AcceptedDrop
    {
        std::unique_ptr<LayoutFileWatch> watch; // its time already read
        std::string text;
    };
    // The first dropped path, when it names a layout document ("{" first, JSON,
    // "FileType" "LAYOUT") whose last-write time can be read; else nothing.
    static std::optional<AcceptedDrop> acceptDrop(const juce::StringArray& files);

    // The watched file's text when its last-write time differs from the
    // recorded one and can be read; nothing otherwise. The record is not
    // touched: the caller refreshes its time once the text is applied.
    static std::optional<std::string> changedText(const LayoutFileWatch* watch);

    static std::filesystem::path pathOf(const juce::File& file);
    static juce::File fileOf(const std::filesystem::path& path);
};
