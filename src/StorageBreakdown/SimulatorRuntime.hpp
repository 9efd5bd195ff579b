#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// One installed simulator runtime, as the developer tools list it: what the breakdown shows of it.
struct SimulatorRuntime {
    std::string identifier;
    std::string name; // its display name
    std::uint64_t bytes = 0;
    std::string path; // where it is stored
    std::optional<Date> lastUsed;

    friend bool operator==(const SimulatorRuntime&, const SimulatorRuntime&) = default;
};

} // namespace spacehound
