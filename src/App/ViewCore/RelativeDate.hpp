#pragma once

#include <string>

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// How long ago `date` was, as a phrase of `locale` (an ICU locale name; the default locale when empty):
// "just now" under a minute (a date in the future included), else the locale's named relative phrase with
// spelled-out units in the largest unit that fits ("5 minutes ago", "yesterday", "last week", "3 months
// ago"); empty when the locale cannot write the phrase.
[[nodiscard]] std::string relativeDateText(Date date, Date now, const std::string& locale = {});

} // namespace spacehound
