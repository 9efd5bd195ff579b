#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/Result.hpp"

namespace spacehound::Platform {

// One line of a mountinfo file (proc(5)): which file system is mounted where. Paths are bytes with the
// kernel's octal escapes undone.
struct MountEntry {
    int mountID = 0;
    int parentID = 0;
    std::uint64_t device = 0; // makedev(major, minor) as the kernel lists it
    std::string root; // the folder of the file system that appears here; "/" for all of it
    std::string mountPoint;
    std::string fileSystemType;
    std::string source;

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// The mounts of this process, as /proc/self/mountinfo lists them, in the kernel's order (a mount is listed
// after the mount it sits on). Tests read a fixture file instead.
class MountTable {
public:
    static constexpr const char* systemPath = "/proc/self/mountinfo";

    [[nodiscard]] static Result<MountTable> read(const std::string& path = systemPath);
    // Lines that cannot be parsed are skipped.
    [[nodiscard]] static MountTable parse(std::string_view text);

    [[nodiscard]] const std::vector<MountEntry>& entries() const { return m_entries; }
    [[nodiscard]] const MountEntry* mountWithID(int mountID) const;
    // The mount that holds a resolved absolute path: the longest mount point that is the path or above it;
    // of several mounts on one point, the last listed (it hides the others).
    [[nodiscard]] const MountEntry* mountHolding(std::string_view path) const;

private:
    std::vector<MountEntry> m_entries;
};

// A path as the kernel writes it in its tables (mountinfo, swaps), with space, tab, newline and backslash
// written as "\" and three octal digits: undoes those escapes.
[[nodiscard]] std::string unescapedKernelField(std::string_view field);

// Kernel and memory file systems that hold no user data on a disk (proc, sysfs, tmpfs, cgroup …).
[[nodiscard]] bool isPseudoFileSystem(std::string_view type);

// File systems that reach another computer (nfs, cifs, smb3, sshfs, 9p …).
[[nodiscard]] bool isNetworkFileSystem(std::string_view type);

} // namespace spacehound::Platform
