#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace spacehound {

// One process in one reading.
struct ProcessSample {
    std::int32_t pid = 0;
    std::string name; // for display: decoded from the process's bytes, invalid sequences replaced
    // Processor time since the previous reading as a percentage of one processor over the interval: 100 is
    // one processor busy throughout; a process on several processors goes above 100.
    double cpuPercent = 0;
    std::uint64_t memoryBytes = 0; // resident private memory
    // Only for a process that is itself a running application.
    std::optional<std::string> bundleIdentifier;

    friend bool operator==(const ProcessSample&, const ProcessSample&) = default;
};

} // namespace spacehound
