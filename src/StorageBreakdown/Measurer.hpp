#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Platform/MountTable.hpp"
#include "ScanEngine/ScanTree.hpp"

namespace spacehound {

// The breakdown's one way of sizing a path: read from the user's scan tree wherever it holds the path, then
// from the trees of its own earlier scans, and scan the path afresh, alone, where none holds it. Keeping
// those trees lets a place inside an earlier one (/usr/share after /usr) be read from the same tree, so a
// file linked from both is counted once. A place that is a symbolic link is not followed, and one seen a
// second time through a bind mount is not counted again. Made per report and used on its thread (a fresh
// scan runs on the scan engine's own workers while that thread waits).
class Measurer {
public:
    // Bytes of a regular file not shared with clones, or nothing when the file system does not tell. Called
    // from several threads at once.
    using PrivateSize = std::function<std::optional<std::uint64_t>(const std::string& path)>;

    enum class Clones { ignored, counted };

    // One child of a measured folder.
    struct Child {
        std::string path;
        std::string name;
        std::uint64_t bytes = 0;

        friend bool operator==(const Child&, const Child&) = default;
    };

    // The outcome of measuring one path.
    struct Result {
        // Allocated bytes, less the bytes shared with clones when they were counted; nothing when the path
        // was unreadable or its scan failed.
        std::optional<std::uint64_t> bytes;
        // Unreadable folders inside the path; 1 when the path itself was unreadable; 0 for a missing path.
        std::int64_t unreadable = 0;
        // The files (every entry but folders) at or below the path: a place that holds none holds no data,
        // whatever its folders' own blocks take.
        std::int64_t files = 0;
        // The tree that holds the path (the user's, or that of a scan); nothing when missing or unreadable.
        std::shared_ptr<const ScanTree> tree;
        std::optional<std::int32_t> node; // the path's node in `tree`
        std::uint64_t sharedWithClones = 0;
        // The path as it was asked for. Paths below it are found in `tree` below `node`, also when the
        // tree reached the place through a linked folder and names it by its real path.
        std::string path;
        // The place lies on another file system than the one mounted at "/", so its bytes are no part of
        // that volume's in-use figure.
        bool onOtherVolume = false;

        // The size of a path read from `tree` without scanning: nothing when its node is unreadable, or
        // when the tree does not hold it but it exists; 0 when it does not exist.
        [[nodiscard]] std::optional<std::uint64_t> bytesAt(const std::string& path) const;
        // The node's largest children (folders and files alike), largest first, at most `limit`; none
        // without a tree.
        [[nodiscard]] std::vector<Child> topChildren(std::size_t limit) const;
        // Takes the places given (below `path`, none inside another) out of `bytes`, `unreadable` and
        // `files`, as `tree` holds them: they are counted by other rows.
        void leaveOut(const std::vector<std::string>& places);
        // The node of `path`, or of a path below it, in `tree`; any other path is looked up as it stands.
        [[nodiscard]] std::optional<std::int32_t> nodeAt(const std::string& at) const;
    };

    // `stop` cancels a fresh scan that is running; that path then counts as unreadable. The mount table
    // tells which file system holds a place; without one every place counts as on the startup volume.
    explicit Measurer(std::shared_ptr<const ScanTree> tree, PrivateSize privateSize = defaultPrivateSize(),
        std::stop_token stop = {}, const std::string& mountTablePath = Platform::MountTable::systemPath);

    [[nodiscard]] Result measure(const std::string& path, Clones clones);

    // True when `path` lies on another file system than the one mounted at "/".
    [[nodiscard]] bool isOnOtherVolume(const std::string& path) const;

    // The bytes the files below `node` share with clones: nothing is read from disk when the clone-flagged
    // files hold less than 100,000,000 bytes; otherwise each one's private size is asked for, 2,000 files
    // per chunk, the chunks spread over threads of their own. Blocks.
    [[nodiscard]] static std::uint64_t cloneSharedBytes(
        const ScanTree& tree, std::int32_t node, const PrivateSize& privateSize);

    // From the file's extent map (FIEMAP): its extents not flagged shared.
    [[nodiscard]] static PrivateSize defaultPrivateSize();

    static constexpr std::uint64_t cloneFloor = 100'000'000;
    static constexpr std::size_t cloneChunkSize = 2'000;

private:
    [[nodiscard]] std::optional<Result> fromTrees(const std::string& path) const;
    [[nodiscard]] Result measureFresh(const std::string& path);
    [[nodiscard]] const Platform::MountEntry* mountOf(const std::string& path) const;
    [[nodiscard]] bool isSecondView(const Platform::MountEntry& mount) const;

    std::shared_ptr<const ScanTree> m_tree;
    PrivateSize m_privateSize;
    std::stop_token m_stop;
    std::optional<Platform::MountTable> m_mounts;
    // The trees of this measurer's own scans, each with the path it was asked for.
    std::vector<Result> m_scans;
};

} // namespace spacehound
