#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CleanupRules/CleanupRule.hpp"
#include "CleanupRules/ProjectInfo.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"

namespace spacehound {

class ScanTree;

// One build-artifact folder found, with the project it belongs to.
struct ArtifactHit {
    std::string path;
    ProjectInfo project;

    friend bool operator==(const ArtifactHit&, const ArtifactHit&) = default;
};

// Finds the build-artifact folders of development projects (dependency folders, build output, caches of
// compiled code) below a rule's roots, over the last scan's tree or by walking the disk. A folder counts
// only when one of its artifact's markers lies beside it. An unchanging value built for one search; both
// searches are synchronous, report no errors (what cannot be read contributes nothing) and may run on any
// thread.
class ArtifactFinder {
public:
    static constexpr int defaultMaxDepth = 14;

    // Places outside the home folder where no artifact is ever suggested: the system's own folders, the
    // macOS ones and their Linux counterparts.
    static constexpr std::array<std::string_view, 11> systemFolders = { "/System", "/usr", "/Applications",
        "/Library", "/private", "/opt", "/etc", "/var", "/snap", "/proc", "/sys" };

    // Files that make a folder inside the home folder a Python project.
    static constexpr std::array<std::string_view, 6> pythonProjectMarkers
        = { "pyproject.toml", "setup.py", "setup.cfg", "requirements.txt", "Pipfile", ".git" };

    // Each root has "~" expanded against `home`; roots keep their order, duplicates included.
    ArtifactFinder(std::vector<CleanupRule::Artifact> artifacts, const std::vector<std::string>& roots,
        std::string home);

    [[nodiscard]] const std::vector<CleanupRule::Artifact>& artifacts() const { return m_artifacts; }
    [[nodiscard]] const std::vector<std::string>& roots() const { return m_roots; }
    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] int maxDepth() const { return m_maxDepth; }

    // The hits among the tree's nodes below the roots that the tree covers (a root inside the tree starts
    // at its node, a root that holds the tree at the tree's root); roots outside the tree are not searched.
    // Reads only the tree, apart from the Python marker probe of projectRoot.
    [[nodiscard]] std::vector<ArtifactHit> find(const ScanTree& tree) const;

    // The hits on disk below the roots, staying on each root's device and out of mount points, links,
    // hidden folders, "node_modules" and application or disk-image bundles. `isCancelled` is asked before
    // each folder is read; when it answers true the hits so far are returned.
    [[nodiscard]] std::vector<ArtifactHit> findByWalking(const std::function<bool()>& isCancelled = {}) const;

    // Whether the folder holding an artifact folder named `artifactName` also holds one of that artifact's
    // markers (the first artifact of the name decides). `siblingNames` are the names of every entry in that
    // folder, the artifact folder included.
    [[nodiscard]] bool hasMarker(
        std::string_view artifactName, std::span<const std::string_view> siblingNames) const;

    // True where no hit is ever recorded: the home folder's Library, inside an application bundle, or
    // outside the home folder in a system folder.
    [[nodiscard]] bool isSkippedLocation(std::string_view path) const;

    // The project an artifact folder belongs to: its parent, or for "__pycache__" the nearest folder
    // upwards inside the home folder (never the home folder itself) that holds a Python project marker.
    [[nodiscard]] std::string projectRoot(std::string_view artifactPath) const;

    // The project of a hit in the tree, last worked on when the newest of its entries that are not
    // artifact folders was modified (the project folder's own time when it holds nothing else).
    [[nodiscard]] ProjectInfo projectInfo(
        const std::string& artifactPath, std::int32_t parentNode, const ScanTree& tree) const;

private:
    // One entry of a folder read on disk.
    struct ListedEntry {
        std::string name;
        EntryInfo info;
    };
    struct PendingFolder {
        std::string path;
        int depth = 0; // levels below the root
    };

    [[nodiscard]] bool isArtifactName(std::string_view name) const;
    [[nodiscard]] bool isHitInTree(const ScanTree& tree, std::int32_t node) const;
    [[nodiscard]] ProjectInfo projectOnDisk(const std::string& artifactPath) const;
    // Whether the disk search goes into a folder that is not a hit.
    [[nodiscard]] bool entersOnDisk(
        const ListedEntry& entry, const std::string& path, std::uint64_t rootDevice) const;
    // Reads one folder of the disk search: records its hits and stacks the subfolders to read.
    void searchFolder(const PendingFolder& folder, BulkDirectoryReader& reader, std::uint64_t rootDevice,
        std::vector<PendingFolder>& stack, std::vector<ArtifactHit>& hits) const;

    std::vector<CleanupRule::Artifact> m_artifacts;
    std::vector<std::string> m_roots;
    std::string m_home;
    int m_maxDepth = defaultMaxDepth;
};

} // namespace spacehound
