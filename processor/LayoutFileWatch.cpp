/*
 * Reads the watched file's last-write time through the non-throwing filesystem overload, so a
 * missing or unreadable file reports false instead of throwing, and refreshTime stores the time
 * only on success.
 */
#include "processor/LayoutFileWatch.h"

#include <system_error>

bool LayoutFileWatch::readTime(std::int64_t& time) const
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return false;
    time = static_cast<std::int64_t>(written.time_since_epoch().count());
    return true;
}

bool LayoutFileWatch::refreshTime()
{
    if (path.empty())
        return true;
    std::int64_t time = 0;
    if (!readTime(time))
        return false;
    lastWriteTime = time;
    return true;
}
