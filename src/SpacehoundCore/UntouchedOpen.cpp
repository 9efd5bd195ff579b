#include "SpacehoundCore/UntouchedOpen.hpp"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace spacehound {

namespace {

// Whether the process may leave the access time of someone else's file as it was: CAP_FOWNER in its
// effective set. Asked once; when it cannot be told, the open is tried and falls back.
bool overridesFileOwners()
{
    static const bool overrides = [] {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
        if (::syscall(SYS_capget, &header, data) != 0)
            return true;
        return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
    }();
    return overrides;
}

} // namespace

UniqueFd openUntouched(const char* path, int flags)
{
    return openUntouchedAt(AT_FDCWD, path, flags);
}

UniqueFd openUntouchedAt(int folderFd, const char* name, int flags, std::optional<std::uint32_t> owner)
{
    if (owner && *owner != ::geteuid() && !overridesFileOwners())
        return UniqueFd(retryOnInterrupt([&] { return ::openat(folderFd, name, flags); }));
    UniqueFd fd(retryOnInterrupt([&] { return ::openat(folderFd, name, flags | O_NOATIME); }));
    if (fd || errno != EPERM)
        return fd;
    return UniqueFd(retryOnInterrupt([&] { return ::openat(folderFd, name, flags); }));
}

} // namespace spacehound
