#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Time.hpp"

// The local Time Machine snapshots of the startup volume, as the system's backup utility lists them.
// Where the tool is missing (as on Linux) the list is empty.
namespace spacehound::LocalSnapshots {

struct Snapshot {
    std::string name; // as printed, without surrounding blanks
    // The date and time the name carries, read in the local time zone; nothing when it carries none.
    std::optional<Date> date;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

inline constexpr const char* defaultTmutil = "/usr/bin/tmutil";

// Runs `tmutil` (an absolute path) "listlocalsnapshots /" for 15 s at most and parses what it printed.
// Empty when the tool cannot start, fails or times out. Blocks.
[[nodiscard]] std::vector<Snapshot> list(const std::string& tmutil = defaultTmutil);

// The snapshots of the tool's output: every line that starts with "com.apple." once trimmed, in order.
[[nodiscard]] std::vector<Snapshot> parse(std::string_view text);

void to_json(JSON& json, const Snapshot& snapshot); // "date" in seconds since 1970, or null

} // namespace spacehound::LocalSnapshots
