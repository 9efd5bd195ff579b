/*
 * Builds the identity from one stat record, taken from an open descriptor or from a path, so that
 * comparing the two with == shows whether the name still leads to the same unchanged file.
 */
#include "MediaCompress/SourceIdentity.hpp"

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

SourceIdentity SourceIdentity::of(const struct stat& status)
{
    return { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), nanoseconds(status.st_mtim) };
}

std::optional<SourceIdentity> SourceIdentity::ofOpen(int fd)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return of(status);
}

std::optional<SourceIdentity> SourceIdentity::at(const std::string& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return of(status);
}

} // namespace spacehound
