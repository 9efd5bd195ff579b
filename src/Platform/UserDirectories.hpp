#pragma once

#include <string>

// The per-user folders of the XDG base-directory specification, read from the environment at each call
// so that a test (or a caller that changes the environment) sees the current values.
namespace spacehound::UserDirectories {

// $XDG_DATA_HOME when it is an absolute path, else the home folder + "/.local/share".
[[nodiscard]] std::string dataHome();

// The program's data folder: $SPACEHOUND_DATA_DIR when it is set and not empty, taken as it stands,
// else dataHome() + "/Spacehound". Neither created nor checked.
[[nodiscard]] std::string spacehoundDataFolder();

} // namespace spacehound::UserDirectories
