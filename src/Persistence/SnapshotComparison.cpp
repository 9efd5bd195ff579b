/*
 * Turns two snapshots of one root into a short, ranked list of folder changes. Each snapshot
 * becomes a map from path to size, and the paths of both maps are filtered by the threshold.
 * Parents that one subfolder explains are then dropped, and what is left is sorted and cut to the
 * limit. The cut has to come last, or it could keep parents that are about to be dropped and lose
 * smaller changes that belong in the list.
 */
#include "Persistence/SnapshotComparison.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

// Sizes read from an edited file may exceed what a signed difference holds; they count as the largest.
std::int64_t asSigned(std::uint64_t value)
{
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max()));
}

std::uint64_t magnitude(std::int64_t value)
{
    // Negating the lowest 64-bit value would overflow, so one is added before the negation and
    // given back after it in unsigned arithmetic: -5 becomes 4, then 5.
    return value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
}

int sign(std::int64_t value)
{
    return (value > 0) - (value < 0);
}

// Path to allocated bytes; a path recorded twice counts with its later entry.
std::unordered_map<std::string, std::uint64_t> sizesByPath(const ScanSnapshot& snapshot)
{
    std::unordered_map<std::string, std::uint64_t> sizes;
    for (const ScanSnapshot::Entry& entry : snapshot.entries)
        sizes[entry.path] = entry.allocated;
    return sizes;
}

std::vector<FolderChange> changesOfAtLeast(
    const ScanSnapshot& older, const ScanSnapshot& newer, std::uint64_t threshold)
{
    const auto before = sizesByPath(older);
    const auto after = sizesByPath(newer);
    std::vector<FolderChange> changes;
    const auto consider = [&](const std::string& path) {
        const auto b = before.find(path);
        const auto a = after.find(path);
        // A path missing on one side counts as 0 there, so a folder of 500 bytes that the newer
        // snapshot does not record shows as -500, even if it still exists below the recorded size.
        FolderChange change { path, b == before.end() ? 0 : b->second, a == after.end() ? 0 : a->second };
        // The empty path is the root. With a threshold of 0, unchanged folders pass as well.
        if (!path.empty() && magnitude(change.delta()) >= threshold)
            changes.push_back(std::move(change));
    };
    for (const auto& [path, size] : before)
        consider(path);
    for (const auto& [path, size] : after) {
        // Paths in both maps were handled by the first loop; taking them again would list them
        // twice.
        if (!before.contains(path))
            consider(path);
    }
    return changes;
}

// Drops every folder whose change one direct subfolder explains (same direction, at least 90 %), decided
// against the whole set at once so that a dropped folder can still explain its own parent.
std::vector<FolderChange> withoutExplainedParents(std::vector<FolderChange> changes)
{
    std::unordered_map<std::string, std::int64_t> deltas;
    for (const FolderChange& change : changes)
        deltas.emplace(change.path, change.delta());
    std::unordered_set<std::string> explained;
    for (const FolderChange& change : changes) {
        // A path without a slash lies directly under the root, which is not among the changes, so
        // it has no parent to explain.
        if (change.path.find('/') == std::string::npos)
            continue;
        const auto parent = deltas.find(Paths::parent(change.path));
        if (parent == deltas.end())
            continue;
        const std::int64_t delta = change.delta();
        // With a parent at +1000, a subfolder at +900 explains it, while one at +899 or -950 does
        // not.
        if (sign(delta) == sign(parent->second)
            && static_cast<double>(magnitude(delta)) >= 0.9 * static_cast<double>(magnitude(parent->second)))
            explained.insert(parent->first);
    }
    // Erasing waits until the loop is done. If a, a/b and a/b/c each grew by 100, a/b/c explains
    // a/b and a/b still explains a, so a/b/c alone remains.
    std::erase_if(changes, [&](const FolderChange& change) { return explained.contains(change.path); });
    return changes;
}

} // namespace

std::int64_t FolderChange::delta() const
{
    // Both operands lie between 0 and the largest signed value, so the subtraction cannot
    // overflow.
    return asSigned(after) - asSigned(before);
}

std::int64_t FolderChange::depth() const
{
    return static_cast<std::int64_t>(Paths::components(path).size());
}

std::string FolderChange::name() const
{
    return path.empty() ? "Whole scan" : Paths::lastComponent(path);
}

Result<SnapshotComparison> SnapshotComparison::compare(
    const ScanSnapshot& older, const ScanSnapshot& newer, std::uint64_t threshold, std::int64_t limit)
{
    if (older.summary.rootPath != newer.summary.rootPath)
        return failure(Error { ErrorCode::unsupported, 0, {},
            "Snapshots of different folders can't be compared: \u201C"
                + Text::displayString(older.summary.rootPath) + "\u201D and \u201C"
                + Text::displayString(newer.summary.rootPath) + "\u201D" });

    std::vector<FolderChange> changes = withoutExplainedParents(changesOfAtLeast(older, newer, threshold));
    // Equal changes have no meaningful order; by path keeps the result the same from run to run.
    std::sort(changes.begin(), changes.end(), [](const FolderChange& a, const FolderChange& b) {
        // Growth and shrinkage compete by size alone: -300 ranks before +200.
        const std::uint64_t ma = magnitude(a.delta()), mb = magnitude(b.delta());
        return ma != mb ? ma > mb : a.path < b.path;
    });
    // A negative limit counts as 0 and gives an empty list; a limit above the number of changes
    // keeps them all.
    changes.resize(
        std::min<std::size_t>(changes.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0))));
    return SnapshotComparison { older.summary, newer.summary, std::move(changes) };
}

std::int64_t SnapshotComparison::totalDelta() const
{
    // Taken from the summaries, not added up from the changes, which leave out small changes,
    // explained parents and whatever the limit cut off.
    return asSigned(newer.totalAllocated) - asSigned(older.totalAllocated);
}

std::vector<FolderChange> SnapshotComparison::grew() const
{
    // Copying in order keeps the largest change first. A change of 0 appears neither here nor in
    // shrank().
    std::vector<FolderChange> result;
    std::copy_if(changes.begin(), changes.end(), std::back_inserter(result),
        [](const FolderChange& c) { return c.delta() > 0; });
    return result;
}

std::vector<FolderChange> SnapshotComparison::shrank() const
{
    std::vector<FolderChange> result;
    std::copy_if(changes.begin(), changes.end(), std::back_inserter(result),
        [](const FolderChange& c) { return c.delta() < 0; });
    return result;
}

} // namespace spacehound
