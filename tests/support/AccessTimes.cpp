/*
 * Marks each path by setting its access time exactly aYear seconds before its modification time,
 * then recognises unopened paths by that same difference. Nothing is kept between the two calls,
 * so a changed modification time also counts as opened.
 */
#include "support/AccessTimes.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

namespace spacehound::test {
namespace {

constexpr time_t aYear = 365 * 24 * 3600;

std::optional<struct stat> statusOf(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

} // namespace

void makeLookLongUnopened(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const auto status = statusOf(path);
        ASSERT_TRUE(status) << path;
        // utimensat sets both times, so the modification time is handed back unchanged,
        // nanoseconds included.
        const timespec times[2] = { { status->st_mtim.tv_sec - aYear, 0 }, status->st_mtim };
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }
}

std::vector<std::string> pathsOpenedSince(const std::vector<std::string>& paths)
{
    std::vector<std::string> opened;
    for (const std::string& path : paths) {
        const auto status = statusOf(path);
        // A path that can no longer be examined counts as opened too.
        if (!status || status->st_atim.tv_sec != status->st_mtim.tv_sec - aYear)
            opened.push_back(path);
    }
    return opened;
}

} // namespace spacehound::test
