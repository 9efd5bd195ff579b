#pragma once

#include <cstdint>
#include <optional>

#include "SpacehoundCore/UniqueFd.hpp"

// Opening a person's files and folders to read them without making them look recently opened. A read
// sets a file's access time (under relatime when it is older than the file's change or a day old), and
// the suggestions judge what is old by it: a disk tool that measures, hashes or previews a file must
// leave it as it was. O_NOATIME does that where the kernel allows it (the file's owner, or a process with
// CAP_FOWNER); elsewhere the file is read as any reader would.
namespace spacehound {

// open(path, flags | O_NOATIME), retried without O_NOATIME when the kernel refuses it (EPERM: someone
// else's file); EINTR retried. `flags` open for reading only. On failure errno holds the reason.
[[nodiscard]] UniqueFd openUntouched(const char* path, int flags);

// The same relative to the folder open as `folderFd` (openat). Where the owner's uid is known and the
// kernel would refuse O_NOATIME for it, the file is opened without it at once: a scan as an ordinary user
// of the system's folders would otherwise open each of them twice.
[[nodiscard]] UniqueFd openUntouchedAt(
    int folderFd, const char* name, int flags, std::optional<std::uint32_t> owner = std::nullopt);

} // namespace spacehound
