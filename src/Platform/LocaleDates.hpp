#pragma once

#include <string>

#include "SpacehoundCore/Time.hpp"

namespace spacehound::LocaleDates {

// The date as `locale` (an ICU locale name; the default locale when empty) writes it in its abbreviated
// style, without the time ("Mar 5, 2024"). Empty when the locale has no such format.
[[nodiscard]] std::string abbreviated(Date date, const std::string& locale = {});

// The same with the short time ("Mar 5, 2024, 4:41 PM").
[[nodiscard]] std::string abbreviatedWithTime(Date date, const std::string& locale = {});

} // namespace spacehound::LocaleDates
