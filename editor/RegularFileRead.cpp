/*
 * Reads a whole file through one open handle, checking that handle's own type and size before any
 * byte is read. The readAll loop is shared by the Windows and POSIX branches; each branch supplies
 * a read function that returns the bytes read, 0 at the end, or a negative value on error. Once
 * the open succeeds, the handle is closed whether the checks pass or fail.
 */
#include "editor/RegularFileRead.h"

#include <algorithm>
#include <cstdint>

#if defined(_WIN32)
#include "editor/PlainWindowsHeader.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr std::size_t kChunkBytes = 16 * 1024; // on the stack of whatever thread reads

// Reads chunks until `readSome` reports the end (0) or an error (< 0); one
// byte more than maxBytes is asked for, so a file that grew past the limit
// since its size was checked is refused too.
template <typename ReadSome> std::optional<std::string> readAll(std::size_t maxBytes, ReadSome&& readSome)
{
    std::string bytes;
    char chunk[kChunkBytes];
    // The loop runs while the bytes read are at most maxBytes; going past that ends the loop with
    // nothing.
    while (bytes.size() <= maxBytes)
    {
        // Inside the loop, bytes.size() is at most maxBytes, so the subtraction stays positive.
        // For example, with maxBytes 10 it asks for 11 bytes; if all 11 arrive, the size becomes
        // 11 and the file is refused.
        const auto wanted = std::min(sizeof(chunk), maxBytes + 1 - bytes.size());
        const auto got = readSome(chunk, wanted);
        if (got < 0)
            return std::nullopt;
        // An empty file returns an empty string, not nothing.
        if (got == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return std::nullopt;
}
} // namespace

#if defined(_WIN32)

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    // Other processes may keep writing while the file is open, so the size can change after the
    // check; readAll's extra byte catches a file that grew.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> bytes;
    LARGE_INTEGER size{};
    // FILE_TYPE_DISK refuses pipes and character devices that opened successfully.
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) != 0 && size.QuadPart >= 0 &&
        static_cast<std::uint64_t>(size.QuadPart) <= maxBytes)
        bytes = readAll(maxBytes,
                        [file](char* into, std::size_t wanted) -> long long
                        {
                            DWORD got = 0;
                            // The wanted size never exceeds the 16 KiB chunk, so it fits a DWORD.
                            if (ReadFile(file, into, static_cast<DWORD>(wanted), &got, nullptr) == 0)
                                return -1;
                            return static_cast<long long>(got);
                        });
    CloseHandle(file);
    return bytes;
}

#else

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for one.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info
    {
    };
    // S_ISREG is tested on the opened descriptor, not the path, so the checked file is the one
    // that is read.
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<std::uintmax_t>(info.st_size) <= maxBytes)
        bytes = readAll(maxBytes,
                        [file](char* into, std::size_t wanted) -> long long
                        {
                            for (;;)
                            {
                                const auto got = ::read(file, into, wanted);
                                // A read cut short by a signal is retried; any other error returns
                                // -1 to readAll.
                                if (got >= 0 || errno != EINTR)
                                    return static_cast<long long>(got);
                            }
                        });
    ::close(file);
    return bytes;
}

#endif
