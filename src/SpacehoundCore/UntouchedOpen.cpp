#include "SpacehoundCore/UntouchedOpen.hpp"

#include <fcntl.h>

#include <cerrno>

namespace spacehound {

UniqueFd openUntouched(const char* path, int flags)
{
    return openUntouchedAt(AT_FDCWD, path, flags);
}

UniqueFd openUntouchedAt(int folderFd, const char* name, int flags)
{
    UniqueFd fd(retryOnInterrupt([&] { return ::openat(folderFd, name, flags | O_NOATIME); }));
    if (fd || errno != EPERM)
        return fd;
    return UniqueFd(retryOnInterrupt([&] { return ::openat(folderFd, name, flags); }));
}

} // namespace spacehound
