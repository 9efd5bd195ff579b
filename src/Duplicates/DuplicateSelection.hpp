#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "Duplicates/DuplicateGroup.hpp"
#include "Duplicates/KeepStrategy.hpp"

namespace spacehound {

// The copies chosen for removal, or the paths staged in the cleanup tray: a set of paths (bytes).
using PathSelection = std::unordered_set<std::string>;

// The rules the duplicates page and model apply to selections. Pure functions of their arguments: no
// file-system access, no shared state.
namespace DuplicateSelection {

// The copy that stays under the strategy. Copies are taken in group order; of copies with equal times
// the earliest stays. `preferredFolder` takes the first copy strictly inside the folder (at any depth),
// else falls back to `newest`. The group must hold at least one copy.
[[nodiscard]] DuplicateFile keeper(const DuplicateGroup& group, const KeepStrategy& strategy);

// Every copy's path but the keeper's; nothing for a group of fewer than two copies.
[[nodiscard]] PathSelection pathsToRemove(const DuplicateGroup& group, const KeepStrategy& strategy);

// Removes the path from the selection when it is there, else adds it unless that would leave no copy of
// the group unselected. Returns false, leaving the selection as it was, only for that refusal.
bool toggle(const std::string& path, const DuplicateGroup& group, PathSelection& selection);

// True when the path itself or a folder above it is in the selection.
[[nodiscard]] bool isCovered(const std::string& path, const PathSelection& selection);

// True when every name of the copy is covered by the selection.
[[nodiscard]] bool isStaged(const DuplicateFile& copy, const PathSelection& staged);

// Given the staged paths, releases one copy of every group whose copies are all staged, so no group loses
// every copy: the newest of the copies the page leaves unticked, which it marks as the ones to keep
// (`ticked` holds the paths of the copies it ticks), or the newest copy when it leaves none. A name counts
// as staged when its own path or any folder above it is staged, a copy when all its names are; releasing
// it removes every staged path that covers one of its names, a folder included. Groups are taken in
// order, each against the selection the earlier ones left. Paths of no group are left as they are.
[[nodiscard]] PathSelection keepOneCopy(
    PathSelection staged, const std::vector<DuplicateGroup>& groups, const PathSelection& ticked = {});

} // namespace DuplicateSelection
} // namespace spacehound
