#pragma once

#include <optional>
#include <string>

#include "ScanEngine/ScanTarget.hpp"

namespace spacehound {

// How the pages name what a scan measured: "Home folder", "Whole Computer", a folder's name (its last
// component; the whole path for "/"), or "your scan" when no target is known. Bytes, for display.
[[nodiscard]] std::string scanPlaceName(const std::optional<ScanTarget>& target);

} // namespace spacehound
