#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "SpacehoundCore/ItemStats.hpp"

// Measuring single items. None of these follows a symbolic link at the end of the path.
namespace spacehound::ItemInspector {

// The full fingerprint: a non-folder from lstat, a folder by walking everything below it on the same
// device (mount points counted, not entered; each multiply linked file once). A folder's size holds its
// own blocks and those of the folders below it, as du counts them. Subfolders that cannot be read are
// left out silently, all but their own blocks. Nothing when the path does not exist. `isCancelled`, checked
// once per folder, stops the walk early with the totals so far.
[[nodiscard]] std::optional<ItemStats> stats(
    const std::string& path, const std::function<bool()>& isCancelled = {});

// The fingerprint, and why part of it could not be taken.
struct Measurement {
    std::optional<ItemStats> stats;
    // The errno of the first folder at or below the item that could not be opened or listed; 0 when the
    // walk read every folder it met.
    int unreadableErrno = 0;
};
[[nodiscard]] Measurement measure(const std::string& path, const std::function<bool()>& isCancelled = {});

// When the item was added to its folder. Linux file systems keep no such date, so always nothing.
[[nodiscard]] std::optional<std::int64_t> addedDate(const std::string& path);

// Bytes of a regular file not shared with another file (copy-on-write clones, reflinks), from its extent
// map; nothing for anything else or when the file system does not tell.
[[nodiscard]] std::optional<std::uint64_t> privateSize(const std::string& path);

// The file flags, as the reader reports them (immutable and compressed); nothing when lstat fails.
[[nodiscard]] std::optional<std::uint32_t> bsdFlags(const std::string& path);

[[nodiscard]] bool exists(const std::string& path); // lstat succeeds (a dangling link exists)
[[nodiscard]] bool isDirectory(const std::string& path); // a real folder, never a link to one

} // namespace spacehound::ItemInspector
