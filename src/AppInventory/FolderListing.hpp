#pragma once

#include <optional>
#include <string>
#include <vector>

namespace spacehound {

// The entry names of a folder in the order the file system lists them, without "." and "..", or nothing
// when the folder cannot be listed (missing, not a folder, no permission). A final symbolic link to a
// folder is followed, as listing a folder by path does on the platform the program was designed for.
// Listing leaves the folder's access time as it was.
[[nodiscard]] std::optional<std::vector<std::string>> listFolder(const std::string& path);

} // namespace spacehound
