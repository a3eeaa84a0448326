#include "editor/LayoutFiles.h"

#include "editor/RegularFileRead.h"

#include <nlohmann/json.hpp>

std::filesystem::path LayoutFiles::pathOf(const juce::File& file)
{
    return std::filesystem::u8path(file.getFullPathName().toStdString());
}

juce::File LayoutFiles::fileOf(const std::filesystem::path& path)
{
    return juce::File(juce::String::fromUTF8(path.u8string().c_str()));
}

std::string LayoutFiles::readText(const juce::File& file)
{
    // Opened without waiting and checked once open: a path swapped for a
    // pipe or a device is refused, never waited on or read without end.
    const auto bytes = readRegularFile(pathOf(file), static_cast<size_t>(kMaxBytes));
    if (!bytes)
        return {};
    // The zero byte a std::string keeps after its data stops the UTF-8
    // decoder at a truncated sequence at the very end.
    return juce::String::createStringFromData(bytes->c_str(), static_cast<int>(bytes->size())).toStdString();
}

std::optional<LayoutFiles::AcceptedDrop> LayoutFiles::acceptDrop(const juce::StringArray& files)
{
    if (files.isEmpty() || files[0].isEmpty())
        return std::nullopt;
    const juce::File file(files[0]);

    auto text = readText(file);
    if (text.empty() || text.front() != '{')
        return std::nullopt;
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
        return std::nullopt;
    const auto fileType = document.find("FileType");
    if (fileType == document.end() || !fileType->is_string() || fileType->get<std::string>() != "LAYOUT")
        return std::nullopt;

    auto watch = std::make_unique<LayoutFileWatch>();
    watch->path = pathOf(file);
    if (!watch->refreshTime())
        return std::nullopt;
    return AcceptedDrop{std::move(watch), std::move(text)};
}

std::optional<std::string> LayoutFiles::changedText(const LayoutFileWatch* watch)
{
    if (watch == nullptr || watch->path.empty())
        return std::nullopt;
    std::int64_t now = 0;
    if (!watch->readTime(now) || now == watch->lastWriteTime)
        return std::nullopt;
    return readText(fileOf(watch->path));
}
