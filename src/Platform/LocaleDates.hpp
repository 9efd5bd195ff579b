#pragma once

#include <string>

#include "SpacehoundCore/Time.hpp"

namespace spacehound::LocaleDates {

// The date as the user's locale writes it in its abbreviated style, without the time ("Mar 5, 2024").
// Empty when the locale has no such format.
[[nodiscard]] std::string abbreviated(Date date);

} // namespace spacehound::LocaleDates
