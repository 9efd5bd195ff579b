#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "Duplicates/DuplicateGroup.hpp"
#include "Duplicates/DuplicateOptions.hpp"
#include "Duplicates/DuplicateProgress.hpp"
#include "Duplicates/Sha256.hpp"
#include "SafetyGuard/SafetyGuard.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// Finds files with identical content in a finished scan tree. Made per search by the duplicates model and
// read-only during it, so one finder may serve several threads. Each step only sees the files that passed
// the cheaper one before: equal logical size, then an equal digest of a sample (the whole file up to
// 128 KiB, else its first and last 64 KiB), then an equal digest of the whole content; links to one file
// and copies the safety guard refuses never form a group. Copies one thread can hold are compared byte by
// byte, so a content shared by several files is digested once and one no other file has is not digested.
// The names of one file (hard links) are one copy, which carries all the names the search found of it.
class DuplicateFinder {
public:
    // A file's clone identifier: copies sharing a non-zero one share their blocks. Nothing when unknown.
    using CloneIdentifierLookup = std::function<std::optional<std::uint64_t>(const std::string& path)>;

    DuplicateFinder(SafetyGuard safety, DuplicateOptions options);

    [[nodiscard]] const SafetyGuard& safety() const { return m_safety; }
    [[nodiscard]] const DuplicateOptions& options() const { return m_options; }

    // The candidate files below `start`, in the walk's order, from the tree alone (no file-system call).
    // Skips other volumes, excluded folders, packages, hidden items below the start (unless asked), the
    // user's Library, /Library and /System/Library (unless asked), links, cloud placeholders and files
    // below the minimum size. The further names of a file the scan counted at another name come with
    // size 0, as the tree has them, so that the search can join them to that file.
    [[nodiscard]] std::vector<DuplicateFile> collectFiles(const ScanTree& tree, std::int32_t start = 0) const;

    // The groups of identical files among `files`, the most reclaimable first. Blocks: runs its digests on
    // the blocking-work pool and the calling thread, at most 8 samples or 4 whole files at once over all
    // groups, every sample before any whole file. `progress` may be called from several threads at once.
    // Fails only with `ErrorCode::cancelled` once `stop` is requested, never with a partial list. Files that
    // cannot be read, or are no longer regular files of their recorded size, leave the search silently;
    // files whose paths are too long for the system's calls are left out (leftOutForPathLength says which
    // of them mattered).
    // A file given with size 0 (as the walk gives a file's further names) is measured on disk and taken
    // when it is a regular file of at least the minimum size; an empty file is never a copy.
    [[nodiscard]] Result<std::vector<DuplicateGroup>> findDuplicates(const std::vector<DuplicateFile>& files,
        const DuplicateProgressHandler& progress = {}, std::stop_token stop = {}) const;

    // Whether the system's calls refuse the path for its length (PATH_MAX bytes or more): such a file can
    // be neither read nor checked by the safety guard, so it can never join a group.
    [[nodiscard]] static bool isPathTooLong(const std::string& path);
    // The files among `files` that the search leaves out for their path's length and that share their
    // size with another file, so might have been copies: people are told of them. In `files`' order.
    [[nodiscard]] static std::vector<DuplicateFile> leftOutForPathLength(
        const std::vector<DuplicateFile>& files);

    // Files up to this size are sampled whole, so their sample digest is already their full digest.
    static constexpr std::uint64_t wholeSampleLimit = 131072;
    // A larger file is sampled by this many bytes at each end.
    static constexpr std::uint64_t sampleEndLength = wholeSampleLimit / 2;

    // SHA-256 in lower-case hexadecimal of the whole file when `size` is at most `wholeSampleLimit`, else of
    // its first and last 64 KiB. Nothing unless the path is a regular file of exactly `size` bytes (a link,
    // a FIFO or a changed file is never read or waited on) and every read succeeds.
    [[nodiscard]] static std::optional<std::string> sampleHash(const std::string& path, std::uint64_t size);
    // SHA-256 of the whole content, read in 1 MiB chunks, under the same conditions.
    [[nodiscard]] static std::optional<std::string> fullHash(const std::string& path, std::uint64_t size);

    // A sample digest as `sampleHash` gives it, and for a file sampled in two parts the digest of its first
    // 64 KiB still open, so its whole digest need not read those bytes again.
    struct Sample {
        std::string digest;
        std::optional<Sha256> head;
    };
    [[nodiscard]] static std::optional<Sample> sample(const std::string& path, std::uint64_t size);
    // `fullHash` going on from a sample's head (the whole file when there is none).
    [[nodiscard]] static std::optional<std::string> fullHash(
        const std::string& path, std::uint64_t size, const std::optional<Sha256>& head);

    // The digests above taken apart, for copies compared byte by byte so that one content is digested
    // once. The bytes a sample covers (the file up to 128 KiB, else its first and last 64 KiB one after
    // the other), and the bytes from `offset` to the end, held whole and so meant for short files; both
    // under the conditions of `sampleHash`.
    [[nodiscard]] static std::optional<std::string> sampleBytes(const std::string& path, std::uint64_t size);
    [[nodiscard]] static std::optional<std::string> bytesFrom(
        const std::string& path, std::uint64_t size, std::uint64_t offset);
    // The sample of a file of `size` bytes from its sample bytes, and its whole digest from its sample's
    // head and the bytes after that head.
    [[nodiscard]] static std::optional<Sample> sampleOf(std::string_view bytes, std::uint64_t size);
    [[nodiscard]] static std::optional<std::string> digestFrom(
        const std::optional<Sha256>& head, std::string_view rest);

    // The files without those whose clone identifier an earlier file already had; order kept.
    [[nodiscard]] static std::vector<DuplicateFile> dropClones(const std::vector<DuplicateFile>& files,
        const CloneIdentifierLookup& cloneIdentifier = noCloneIdentifier);

    // Linux file systems give clones of one file (reflinks) no shared identifier, so none is known and
    // every copy keeps its place, as when the attribute cannot be read.
    [[nodiscard]] static std::optional<std::uint64_t> noCloneIdentifier(const std::string& path);

private:
    [[nodiscard]] bool isSkippedLibrary(const ScanTree& tree, std::int32_t node) const;

    SafetyGuard m_safety;
    DuplicateOptions m_options;
};

} // namespace spacehound
