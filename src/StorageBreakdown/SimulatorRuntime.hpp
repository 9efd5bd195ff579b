#pragma once

#include "CleanupRules/Simulators.hpp"

namespace spacehound {

// One installed simulator runtime, as the developer tools list it: what the breakdown shows of it.
using SimulatorRuntime = Simulators::Runtime;

} // namespace spacehound
