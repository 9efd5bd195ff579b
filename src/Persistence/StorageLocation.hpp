#pragma once

#include <string>

// Where the program keeps its records between runs.
namespace spacehound::StorageLocation {

// The data folder, worked out anew on every call from the environment: SPACEHOUND_DATA_DIR when it is set
// and not empty (taken as it stands), else "Spacehound" inside $XDG_DATA_HOME, or inside ~/.local/share
// when that variable is unset, empty or not absolute. Nothing is created or checked. The Platform layer
// works this out for the safety guard too; this is the name the stores and their owners use.
[[nodiscard]] std::string applicationSupport();

} // namespace spacehound::StorageLocation
