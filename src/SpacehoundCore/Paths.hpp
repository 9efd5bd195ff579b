#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pure functions on path text. A path is an absolute POSIX path held as bytes; nothing here decodes it,
// normalises it (no case folding, no removal of doubled or trailing "/", no "." or "..") or touches the
// file system, except home() and realPath(). Equality and prefix tests compare bytes.
namespace spacehound::Paths {

// The user's home folder ($HOME, else the password database) passed through realpath; the unresolved text
// when realpath fails. Computed on each call.
[[nodiscard]] std::string home();

// realpath(3) of the path, or nothing when it fails (for example when the path does not exist); errno
// then tells why.
[[nodiscard]] std::optional<std::string> realPath(const std::string& path);

// "~" becomes home and "~/rest" becomes home + "/rest"; every other path ("~user/x" included) is unchanged.
[[nodiscard]] std::string expandingTilde(std::string_view path, std::string_view home);

// The reverse, for display: home becomes "~" and home + "/rest" becomes "~/rest".
[[nodiscard]] std::string abbreviatingHome(std::string_view path, std::string_view home);

// "/System/Volumes/Data/x" becomes "/x"; "/System/Volumes/Data" itself and every other path are unchanged.
[[nodiscard]] std::string firmlinkNormalized(std::string_view path);

// The path split on "/" with empty parts dropped.
[[nodiscard]] std::vector<std::string> components(std::string_view path);

// The text before the last "/": "." when there is none, "/" when the only "/" is the first character.
[[nodiscard]] std::string parent(std::string_view path);

// The text after the last "/" (empty when the path ends with "/"); the whole text when there is no "/".
[[nodiscard]] std::string lastComponent(std::string_view path);

// parent + "/" + name, or "/" + name when the parent is "/".
[[nodiscard]] std::string appending(std::string_view name, std::string_view parent);

// True when path equals ancestor or lies below it ("/ab" is not inside "/a"). Every absolute path is
// inside "/"; an ancestor that already ends with "/" is used as it stands.
[[nodiscard]] bool isSameOrDescendant(std::string_view path, std::string_view ancestor);

// isSameOrDescendant, but false for the ancestor itself.
[[nodiscard]] bool isDescendant(std::string_view path, std::string_view ancestor);

} // namespace spacehound::Paths
