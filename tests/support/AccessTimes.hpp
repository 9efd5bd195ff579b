#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spacehound::test {

// Gives each file or folder an access time a year before its modification time, so that the next read
// of it would set its access time to now (the relatime rule of the file systems tests run on).
void makeLookLongUnopened(const std::vector<std::string>& paths);

// The paths whose access time is no longer the one makeLookLongUnopened gave them, for a test to expect
// none of.
[[nodiscard]] std::vector<std::string> pathsOpenedSince(const std::vector<std::string>& paths);

} // namespace spacehound::test
