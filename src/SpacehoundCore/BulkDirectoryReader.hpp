#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

struct statx;

namespace spacehound {

enum class EntryKind : std::uint8_t {
    file = 0,
    directory = 1,
    symlink = 2,
    other = 3, // sockets, FIFOs, devices, and entries whose type was not reported
};

[[nodiscard]] std::optional<EntryKind> entryKindFromRaw(std::uint8_t raw);

// File-flag bits as records keep them. On Linux the reader sets `immutable` and `compressed` from the
// statx attributes; the others are never reported here.
namespace BSDFlags {
inline constexpr std::uint32_t immutable = 0x2;
inline constexpr std::uint32_t compressed = 0x20;
inline constexpr std::uint32_t hidden = 0x8000;
inline constexpr std::uint32_t systemImmutable = 0x20000;
inline constexpr std::uint32_t restricted = 0x80000;
inline constexpr std::uint32_t noUnlink = 0x100000;
inline constexpr std::uint32_t firmlink = 0x800000;
inline constexpr std::uint32_t dataless = 0x40000000;
} // namespace BSDFlags

// What the reader reports for one directory entry. Times are nanoseconds since 1970 (0 when the file
// system does not report them); a folder has its own allocated blocks, logical size 0 and link count 1.
// `device` is the full 64-bit dev_t.
struct EntryInfo {
    EntryKind kind = EntryKind::other;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t linkCount = 1;
    std::uint64_t allocatedSize = 0;
    std::uint64_t logicalSize = 0;
    std::int64_t createdNS = 0;
    std::int64_t modifiedNS = 0;
    std::int64_t accessedNS = 0;
    std::int64_t addedNS = 0;
    std::uint32_t bsdFlags = 0;
    std::optional<std::uint32_t> owner; // the owner's uid, where reported
    bool isMountPoint = false;
    bool mayShareBlocks = false;
    std::int32_t errorCode = 0; // errno of an entry that was listed but could not be examined

    [[nodiscard]] bool isCompressed() const { return (bsdFlags & BSDFlags::compressed) != 0; }
    [[nodiscard]] bool isDataless() const { return (bsdFlags & BSDFlags::dataless) != 0; }
    [[nodiscard]] bool isHiddenFlag() const { return (bsdFlags & BSDFlags::hidden) != 0; }

    friend bool operator==(const EntryInfo&, const EntryInfo&) = default;
};

// Turns a statx reply into an entry record (folders get link count 1 and logical size 0).
[[nodiscard]] EntryInfo entryInfoFromStatx(const struct statx& status);

struct DirectoryReadError {
    std::int32_t code = 0; // an errno value

    [[nodiscard]] bool isPermissionDenied() const { return code == EPERM || code == EACCES; }
    [[nodiscard]] std::string message() const;

    friend bool operator==(const DirectoryReadError&, const DirectoryReadError&) = default;
};

// Lists one folder at a time. Each call fills the reader's buffer with as many entries as fit
// (getdents64), then examines each entry relative to the open folder (statx without following links or
// triggering automounts). Names are handed out as views into the buffer, valid only during the call of
// `body`; nothing is allocated per entry. A reader belongs to one thread at a time and is reused for any
// number of folders.
class BulkDirectoryReader {
public:
    static constexpr std::size_t defaultCapacity = 262'144;

    explicit BulkDirectoryReader(std::size_t capacity = defaultCapacity);

    // Opens a folder read-only without following a final link. A path of 1,023 bytes or more is opened one
    // component at a time from "/", each without following links, so it can exceed PATH_MAX. Listing it
    // leaves its access time as it was (openUntouched): a scan must not make folders look recently used.
    [[nodiscard]] static Result<UniqueFd, DirectoryReadError> openDirectory(const std::string& path);
    // Opens the folder `name` (one component, NUL-ended) inside an open folder the same way. Cheaper than
    // opening by path, which looks up every component again. `owner`, its owner's uid where known, spares
    // a folder the kernel would not let the reader leave untouched the attempt (openUntouchedAt).
    [[nodiscard]] static Result<UniqueFd, DirectoryReadError> openDirectory(
        int parentFd, const char* name, std::optional<std::uint32_t> owner = std::nullopt);

    // Calls body(std::string_view name, const EntryInfo&) for each entry except "." and "..", in the order
    // the file system lists them. An entry that vanished before it could be examined is skipped. Entries
    // passed to `body` before an error stay passed.
    template <class Body> Result<void, DirectoryReadError> forEachEntry(const std::string& path, Body&& body)
    {
        auto directory = openDirectory(path);
        if (!directory)
            return failure(directory.error());
        return forEachEntry(directory->get(), std::forward<Body>(body));
    }

    // The same on a folder that is already open; the caller keeps the descriptor.
    template <class Body> Result<void, DirectoryReadError> forEachEntry(int directoryFd, Body&& body)
    {
        return forEachName(directoryFd, [&](std::string_view name, unsigned char type) {
            EntryInfo info;
            if (examine(directoryFd, name.data(), type, info))
                body(name, info);
        });
    }

    // Lists a folder that is already open without examining its entries: body(std::string_view name,
    // unsigned char type) for each entry except "." and "..", with the type getdents64 reported (a DT_
    // value). The name is NUL-ended in the reader's buffer and valid only during the call.
    template <class Body> Result<void, DirectoryReadError> forEachName(int directoryFd, Body&& body)
    {
        for (;;) {
            const long filled = fill(directoryFd);
            if (filled < 0)
                return failure(DirectoryReadError { static_cast<std::int32_t>(-filled) });
            if (filled == 0)
                return {};
            std::size_t offset = 0;
            while (offset < static_cast<std::size_t>(filled)) {
                const Listed listed = entryAt(offset);
                offset += listed.recordLength;
                if (listed.name == "." || listed.name == "..")
                    continue;
                body(listed.name, listed.type);
            }
        }
    }

    // Examines one listed entry (a NUL-ended name in an open folder) as forEachEntry does; false when the
    // entry vanished and should be skipped. Any thread may examine entries of the same folder at once.
    static bool examine(int directoryFd, const char* name, unsigned char type, EntryInfo& info);

private:
    struct Listed {
        std::string_view name;
        std::size_t recordLength = 0;
        unsigned char type = 0; // d_type
    };

    // Reads the next batch of entries into the buffer: its byte count, 0 at the end, or -errno.
    long fill(int directoryFd);
    [[nodiscard]] Listed entryAt(std::size_t offset) const;

    std::unique_ptr<std::byte[]> m_buffer;
    std::size_t m_capacity;
};

} // namespace spacehound
