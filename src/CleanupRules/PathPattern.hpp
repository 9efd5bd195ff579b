#pragma once

#include <string>
#include <string_view>
#include <vector>

// The places a `glob` rule names, found on disk. A pattern is an absolute path, or one starting with "~" or
// "~/" for the home folder, whose components may hold fnmatch wildcards; a wildcard component stands for
// exactly one component and never matches a leading "." unless it spells the dot out. Both operations
// block on the file system and keep no state.
namespace spacehound::PathPattern {

// True when the component holds "*", "?" or "[".
[[nodiscard]] bool hasWildcard(std::string_view component);

// The existing paths the pattern stands for, walked one component at a time from "/": a wildcard component
// lists each folder reached so far (hidden entries included, names in byte order) and keeps the names it
// matches; a literal component keeps the paths that exist (lstat: a dangling link exists). Every component
// but the last must be a real folder, never a symbolic link to one, so a link can't lead the expansion
// outside the place the pattern names. A folder that cannot be listed contributes nothing. A relative
// pattern gives nothing; "/" gives "/".
[[nodiscard]] std::vector<std::string> expand(std::string_view pattern, std::string_view home);

// Whether an empty expansion may be due to missing access rather than absence: opens the folder before
// the pattern's first wildcard (the literal folder itself when the last component has a wildcard, else its
// parent) and answers true only when that fails with EPERM or EACCES. False when the folder is missing, is
// a link or a file, or opens.
[[nodiscard]] bool isBlocked(std::string_view pattern, std::string_view home);

} // namespace spacehound::PathPattern
