/*
 * Finds artifact folders in two ways with closely matching rules: find walks the nodes of a
 * finished scan, findByWalking lists folders on disk from an explicit stack. In both, a folder
 * with an artifact's name and a marker beside it ends the descent there; isSkippedLocation then
 * decides whether it is recorded, and projectRoot names its project. Other folders are entered
 * while their level is below m_maxDepth, except hidden ones, "node_modules" and the home folder's
 * Library. A root itself is not tested for an artifact or hidden name, so a rule can point
 * straight at a hidden folder.
 */
#include "CleanupRules/ArtifactFinder.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "CleanupRules/PathPattern.hpp"
#include "ScanEngine/FileKind.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/PathGlob.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

constexpr std::size_t readerCapacity = 262'144;

std::vector<std::string> expandedRoots(const std::vector<std::string>& roots, std::string_view home)
{
    std::vector<std::string> expanded;
    expanded.reserve(roots.size());
    for (const std::string& root : roots)
        expanded.push_back(Paths::expandingTilde(root, home));
    return expanded;
}

// The node a tree search starts from for one root: the root's own node when the tree holds it, the tree's
// root when the root holds the tree, nothing otherwise.
std::optional<std::int32_t> startNode(const ScanTree& tree, const std::string& root)
{
    // With a tree of "/home/me", the root "/home/me/code" starts at its own node, if the tree has
    // one, and the root "/home" starts at node 0.
    if (Paths::isSameOrDescendant(root, tree.rootPath()))
        return tree.node(root);
    if (Paths::isDescendant(tree.rootPath(), root))
        return 0;
    return std::nullopt;
}

// The name ids of every artifact name the tree has seen.
std::vector<std::int32_t> artifactNameIDs(
    const std::vector<CleanupRule::Artifact>& artifacts, const NameTable& names)
{
    // A name without an id occurs nowhere in the tree and is left out, so the walk compares
    // integers and find can return at once when the list is empty.
    std::vector<std::int32_t> ids;
    for (const CleanupRule::Artifact& artifact : artifacts) {
        if (const auto id = names.id(artifact.name))
            ids.push_back(*id);
    }
    return ids;
}

} // namespace

// Members are initialised in the order of their declaration, m_roots before m_home, so the roots
// are expanded while `home` still holds its text. Declaring m_home first would expand them against
// a moved-from string.
ArtifactFinder::ArtifactFinder(
    std::vector<CleanupRule::Artifact> artifacts, const std::vector<std::string>& roots, std::string home)
    : m_artifacts(std::move(artifacts))
    , m_roots(expandedRoots(roots, home))
    , m_home(std::move(home))
{
}

bool ArtifactFinder::isArtifactName(std::string_view name) const
{
    return std::any_of(m_artifacts.begin(), m_artifacts.end(),
        [&](const CleanupRule::Artifact& artifact) { return artifact.name == name; });
}

bool ArtifactFinder::hasMarker(
    std::string_view artifactName, std::span<const std::string_view> siblingNames) const
{
    const auto artifact = std::find_if(m_artifacts.begin(), m_artifacts.end(),
        [&](const CleanupRule::Artifact& candidate) { return candidate.name == artifactName; });
    if (artifact == m_artifacts.end())
        return false;
    // One matching marker is enough, and an artifact without markers never matches. Markers with a
    // wildcard are matched as patterns, the others must equal a sibling's name exactly.
    return std::any_of(artifact->markers.begin(), artifact->markers.end(), [&](const std::string& marker) {
        const bool isPattern = PathPattern::hasWildcard(marker);
        return std::any_of(siblingNames.begin(), siblingNames.end(), [&](std::string_view sibling) {
            return isPattern ? PathGlob::matchesName(sibling, marker) : sibling == marker;
        });
    });
}

bool ArtifactFinder::isSkippedLocation(std::string_view path) const
{
    if (Paths::isSameOrDescendant(path, Paths::appending("Library", m_home)))
        return true;
    const std::vector<std::string> parts = Paths::components(path);
    if (std::any_of(
            parts.begin(), parts.end(), [](const std::string& part) { return part.ends_with(".app"); }))
        return true;
    // This has to come before the system folders: a home folder that itself lies below one, such
    // as "/var/home/me", would otherwise lose all its hits.
    if (Paths::isDescendant(path, m_home))
        return false;
    return std::any_of(systemFolders.begin(), systemFolders.end(),
        [&](std::string_view folder) { return Paths::isSameOrDescendant(path, folder); });
}

std::string ArtifactFinder::projectRoot(std::string_view artifactPath) const
{
    std::string parent = Paths::parent(artifactPath);
    if (Paths::lastComponent(artifactPath) != "__pycache__")
        return parent;
    // Climbs from the nearest folder, so the innermost project wins. With home "/home/me" and a
    // "setup.py" in "/home/me/app", the path "/home/me/app/src/__pycache__" tries "src", then
    // returns "/home/me/app". When no marker turns up before the home folder or "/", the result is
    // the direct parent, not the last folder tried.
    std::string current = parent;
    for (;;) {
        if (current == "/" || current == m_home || !Paths::isSameOrDescendant(current, m_home))
            return parent;
        for (const std::string_view marker : pythonProjectMarkers) {
            if (ItemInspector::exists(Paths::appending(marker, current)))
                return current;
        }
        current = Paths::parent(current);
        if (current == "/")
            return parent;
    }
}

ProjectInfo ArtifactFinder::projectInfo(
    const std::string& artifactPath, std::int32_t parentNode, const ScanTree& tree) const
{
    std::string projectPath = projectRoot(artifactPath);
    // The project found for "__pycache__" can lie above the scanned tree and so have no node; the
    // dates then come from the artifact's parent, while path and name stay the project's.
    const std::int32_t projectNode = tree.node(projectPath).value_or(parentNode);
    std::optional<Date> latest;
    for (const std::int32_t child : tree.children(projectNode)) {
        // Building rewrites these folders, so their times would make an idle project look active.
        // The name alone excludes them here, marker or not.
        if (isArtifactName(tree.names().view(tree.nameID(child))))
            continue;
        const Date modified = tree.modifiedDate(child);
        if (!latest || modified > *latest)
            latest = modified;
    }
    std::string name = Paths::lastComponent(projectPath);
    return ProjectInfo { std::move(projectPath), std::move(name),
        latest.value_or(tree.modifiedDate(projectNode)) };
}

bool ArtifactFinder::isHitInTree(const ScanTree& tree, std::int32_t node) const
{
    // The node must have a parent. find ensures this by returning for its start node, which may be
    // the tree's root, before it gets here.
    const std::int32_t parent = *tree.parent(node);
    std::vector<std::string_view> siblings;
    for (const std::int32_t sibling : tree.children(parent))
        siblings.push_back(tree.names().view(tree.nameID(sibling)));
    return hasMarker(tree.names().view(tree.nameID(node)), siblings);
}

std::vector<ArtifactHit> ArtifactFinder::find(const ScanTree& tree) const
{
    const std::vector<std::int32_t> artifactIDs = artifactNameIDs(m_artifacts, tree.names());
    if (artifactIDs.empty())
        return {};
    const std::optional<std::int32_t> nodeModulesID = tree.names().id("node_modules");
    const std::optional<std::int32_t> libraryID = tree.names().id("Library");
    const std::string homeLibrary = Paths::appending("Library", m_home);
    // These flags are tested before the name, so a package or a folder on another volume is
    // neither a hit nor entered, even as the start node.
    const NodeFlags notEntered = NodeFlags::package | NodeFlags::insidePackage | NodeFlags::otherVolume;

    std::vector<ArtifactHit> hits;
    // Levels below the start node of the nodes visited; a parent is always visited before its children.
    std::vector<std::uint8_t> depths(static_cast<std::size_t>(tree.nodeCount()));
    for (const std::string& root : m_roots) {
        const std::optional<std::int32_t> start = startNode(tree, root);
        if (!start)
            continue;
        tree.walk(*start, [&](std::int32_t node) {
            const NodeFlags flags = tree.flags(node);
            if (!flags.contains(NodeFlags::directory) || flags.intersects(notEntered))
                return false;
            // Each walk sets its own start to level 0 and rewrites the levels below it, so
            // overlapping roots can share the array.
            if (node == *start) {
                depths[static_cast<std::size_t>(node)] = 0;
                return true;
            }
            const std::int32_t parent = *tree.parent(node);
            const int depth = depths[static_cast<std::size_t>(parent)] + 1;
            // Fits in eight bits because nodes at m_maxDepth are not entered, which keeps the
            // stored level at 14 or less.
            depths[static_cast<std::size_t>(node)] = static_cast<std::uint8_t>(depth);
            const std::int32_t nameID = tree.nameID(node);
            if (std::find(artifactIDs.begin(), artifactIDs.end(), nameID) != artifactIDs.end()) {
                if (isHitInTree(tree, node)) {
                    std::string path = tree.path(node);
                    if (!isSkippedLocation(path)) {
                        ProjectInfo project = projectInfo(path, parent, tree);
                        hits.push_back({ std::move(path), std::move(project) });
                    }
                    // Left even when the location was skipped: nested artifacts, such as a
                    // "node_modules" inside another, belong to the outer folder.
                    return false;
                }
                // A "node_modules" without a marker is no hit, but its contents are still
                // installed packages rather than projects. When the tree has no such name the
                // optional is empty and equals no id.
                if (nameID == nodeModulesID)
                    return false;
            }
            // Tested after the artifact names, so a hidden folder can be a hit itself although it
            // is not searched.
            if (flags.contains(NodeFlags::hidden))
                return false;
            // The id is compared first, so a path is built only for folders named "Library".
            if (nameID == libraryID && tree.path(node) == homeLibrary)
                return false;
            // Nodes at level 14 are still checked as hits above, but nothing below them is
            // visited.
            return depth < m_maxDepth;
        });
    }
    return hits;
}

ProjectInfo ArtifactFinder::projectOnDisk(const std::string& artifactPath) const
{
    std::string projectPath = projectRoot(artifactPath);
    BulkDirectoryReader reader(readerCapacity);
    std::int64_t latestNS = 0;
    (void)reader.forEachEntry(projectPath, [&](std::string_view name, const EntryInfo& info) {
        if (!isArtifactName(name))
            latestNS = std::max(latestNS, info.modifiedNS);
    });
    std::string name = Paths::lastComponent(projectPath);
    // With no usable time, because the folder was unreadable or held only artifact folders, the
    // project counts as worked on just now rather than as very old.
    const Date lastModified = latestNS > 0 ? Date::fromNanosecondsSince1970(latestNS) : Date::now();
    return ProjectInfo { std::move(projectPath), std::move(name), lastModified };
}

bool ArtifactFinder::entersOnDisk(
    const ListedEntry& entry, const std::string& path, std::uint64_t rootDevice) const
{
    const std::string& name = entry.name;
    // Applied only to folders that are not hits, so an artifact with a hidden name or one called
    // "node_modules" has already been handled.
    if (name == "node_modules" || name.starts_with('.') || path == Paths::appending("Library", m_home))
        return false;
    if (entry.info.device != rootDevice || entry.info.isMountPoint)
        return false;
    // A name without a dot has no extension and is entered unclassified. One with a dot must
    // classify as a plain folder, which keeps the walk out of bundles.
    return name.find('.') == std::string::npos || FileKinds::classify(name, true, true) == FileKind::folder;
}

void ArtifactFinder::searchFolder(const PendingFolder& folder, BulkDirectoryReader& reader,
    std::uint64_t rootDevice, std::vector<PendingFolder>& stack, std::vector<ArtifactHit>& hits) const
{
    // A folder that cannot be read, or fails part way, offers what was read of it.
    std::vector<ListedEntry> entries;
    (void)reader.forEachEntry(folder.path, [&](std::string_view name, const EntryInfo& info) {
        entries.push_back({ std::string(name), info });
    });
    // These views point into `entries`, which must not grow or be reordered from here on.
    std::vector<std::string_view> names;
    for (const ListedEntry& entry : entries)
        names.push_back(entry.name);
    for (const ListedEntry& entry : entries) {
        if (entry.info.kind != EntryKind::directory)
            continue;
        std::string path = Paths::appending(entry.name, folder.path);
        if (isArtifactName(entry.name) && hasMarker(entry.name, names)) {
            if (!isSkippedLocation(path)) {
                ProjectInfo project = projectOnDisk(path);
                hits.push_back({ std::move(path), std::move(project) });
            }
            continue;
        }
        // A subfolder at level 13 is the deepest one stacked; its entries, at level 14, are still
        // checked as hits, as in the tree search.
        if (entersOnDisk(entry, path, rootDevice) && folder.depth + 1 < m_maxDepth)
            stack.push_back({ std::move(path), folder.depth + 1 });
    }
}

std::vector<ArtifactHit> ArtifactFinder::findByWalking(const std::function<bool()>& isCancelled) const
{
    std::vector<ArtifactHit> hits;
    if (m_roots.empty())
        return hits;
    BulkDirectoryReader reader(readerCapacity);
    for (const std::string& root : m_roots) {
        struct stat status { };
        // A root that does not exist is passed over. The device read here is the one the walk
        // below this root has to stay on.
        if (::lstat(root.c_str(), &status) != 0)
            continue;
        std::vector<PendingFolder> stack { { root, 0 } };
        while (!stack.empty()) {
            if (isCancelled && isCancelled())
                return hits;
            // Moved out before the call because searchFolder pushes onto the same stack, which can
            // reallocate and would leave a reference to the old top dangling.
            const PendingFolder folder = std::move(stack.back());
            stack.pop_back();
            searchFolder(folder, reader, static_cast<std::uint64_t>(status.st_dev), stack, hits);
        }
    }
    return hits;
}

} // namespace spacehound
