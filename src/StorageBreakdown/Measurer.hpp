#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "ScanEngine/ScanTree.hpp"

namespace spacehound {

// The breakdown's one way of sizing a path: read from the user's scan tree wherever it holds the path,
// and scan the path afresh, alone, where it does not. Runs on the caller's thread (a fresh scan on the
// scan engine's own workers while the caller waits); holds no state beyond what it was made with.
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
        // The tree that holds the path (the user's, or that of a fresh scan); nothing when missing or
        // unreadable.
        std::shared_ptr<const ScanTree> tree;
        std::optional<std::int32_t> node; // the path's node in `tree`
        std::uint64_t sharedWithClones = 0;

        // The size of a path read from `tree` without scanning: nothing when its node is unreadable, or
        // when the tree does not hold it but it exists; 0 when it does not exist.
        [[nodiscard]] std::optional<std::uint64_t> bytesAt(const std::string& path) const;
        // The node's largest children (folders and files alike), largest first, at most `limit`; none
        // without a tree.
        [[nodiscard]] std::vector<Child> topChildren(std::size_t limit) const;
    };

    // `stop` cancels a fresh scan that is running; that path then counts as unreadable.
    explicit Measurer(std::shared_ptr<const ScanTree> tree, PrivateSize privateSize = defaultPrivateSize(),
        std::stop_token stop = {});

    [[nodiscard]] Result measure(const std::string& path, Clones clones) const;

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
    [[nodiscard]] Result measureFresh(const std::string& path) const;

    std::shared_ptr<const ScanTree> m_tree;
    PrivateSize m_privateSize;
    std::stop_token m_stop;
};

} // namespace spacehound
