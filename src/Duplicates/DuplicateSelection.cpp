/*
 * Works out which copies of a duplicate group stay and which go, using only paths, names and
 * modification times. The strategy functions pick one copy and return the paths of the rest, while
 * toggle guards a selection edited one path at a time. keepOneCopy is the last check over a whole
 * staged set: it tests each group through isStaged and isCovered, and gives one copy back where
 * nothing would remain.
 */
#include "Duplicates/DuplicateSelection.hpp"

#include <algorithm>
#include <cassert>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::DuplicateSelection {
namespace {

// The first copy, replaced by each later one that `replaces` (strictly newer or older), so ties keep the
// earliest in group order.
template <class Replaces>
const DuplicateFile& pick(const std::vector<DuplicateFile>& files, Replaces replaces)
{
    // Needs a non-empty list. The result refers into that list, so it lives only as long as the
    // list does.
    const DuplicateFile* chosen = &files.front();
    for (const DuplicateFile& file : files)
        if (replaces(file, *chosen))
            chosen = &file;
    return *chosen;
}

const DuplicateFile& newestCopy(const std::vector<DuplicateFile>& files)
{
    return pick(files, [](const DuplicateFile& file, const DuplicateFile& chosen) {
        return file.modified > chosen.modified;
    });
}

} // namespace

bool isCovered(const std::string& path, const PathSelection& selection)
{
    // The hash lookup answers an exact hit cheaply; only then is each selected path tried as a
    // folder above this one.
    if (selection.contains(path))
        return true;
    return std::ranges::any_of(
        selection, [&](const std::string& staged) { return Paths::isSameOrDescendant(path, staged); });
}

DuplicateFile keeper(const DuplicateGroup& group, const KeepStrategy& strategy)
{
    assert(!group.files.empty());
    const std::vector<DuplicateFile>& files = group.files;
    switch (strategy.kind()) {
    case KeepStrategy::Kind::newest:
        break;
    case KeepStrategy::Kind::oldest:
        return pick(files, [](const DuplicateFile& file, const DuplicateFile& chosen) {
            return file.modified < chosen.modified;
        });
    case KeepStrategy::Kind::preferredFolder: {
        const std::string& folder = strategy.folder();
        const auto inside = std::ranges::find_if(files, [&](const DuplicateFile& file) {
            // isSameOrDescendant also accepts the folder's own path, so that is ruled out first.
            return file.path != folder && Paths::isSameOrDescendant(file.path, folder);
        });
        if (inside != files.end())
            return *inside;
        // No copy lies inside the folder, so the newest one is chosen below.
        break;
    }
    }
    return newestCopy(files);
}

PathSelection pathsToRemove(const DuplicateGroup& group, const KeepStrategy& strategy)
{
    if (group.files.size() < 2)
        return {};
    const std::string kept = keeper(group, strategy).path;
    PathSelection paths;
    for (const DuplicateFile& file : group.files)
        if (file.path != kept)
            paths.insert(file.path);
    return paths;
}

bool toggle(const std::string& path, const DuplicateGroup& group, PathSelection& selection)
{
    if (selection.erase(path) > 0)
        return true;
    // A set counts a path listed twice only once, which keeps the comparison below honest.
    PathSelection groupPaths;
    for (const DuplicateFile& file : group.files)
        groupPaths.insert(file.path);
    const auto selected = std::ranges::count_if(
        groupPaths, [&](const std::string& groupPath) { return selection.contains(groupPath); });
    // The path is not selected yet, so the 1 stands for it. Of three paths with one selected, 1 +
    // 1 is below 3 and it is added; with two selected, 2 + 1 reaches 3 and it is refused.
    if (static_cast<std::size_t>(selected) + 1 >= groupPaths.size())
        return false;
    selection.insert(path);
    return true;
}

bool isStaged(const DuplicateFile& copy, const PathSelection& staged)
{
    return isCovered(copy.path, staged) && std::ranges::all_of(copy.otherNames, [&](const std::string& name) {
        return isCovered(name, staged);
    });
}

PathSelection keepOneCopy(
    PathSelection staged, const std::vector<DuplicateGroup>& groups, const PathSelection& ticked)
{
    for (const DuplicateGroup& group : groups) {
        if (group.files.empty())
            continue;
        // Reads the set as already reduced by earlier groups: a folder released for one group may
        // leave a copy here uncovered, and then nothing more is released.
        const bool allStaged = std::ranges::all_of(
            group.files, [&](const DuplicateFile& file) { return isStaged(file, staged); });
        if (!allStaged)
            continue;
        std::vector<DuplicateFile> unticked;
        std::ranges::copy_if(group.files, std::back_inserter(unticked),
            [&](const DuplicateFile& file) { return !ticked.contains(file.path); });
        const std::vector<std::string> released
            = newestCopy(unticked.empty() ? group.files : unticked).names();
        // The test runs from name up to staged path: releasing "/a/b/x" drops a staged "/a" too,
        // along with its cover for everything else below it.
        std::erase_if(staged, [&](const std::string& path) {
            return std::ranges::any_of(
                released, [&](const std::string& name) { return Paths::isSameOrDescendant(name, path); });
        });
    }
    return staged;
}

} // namespace spacehound::DuplicateSelection
