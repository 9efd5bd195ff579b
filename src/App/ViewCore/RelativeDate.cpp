/*
 * Picks the largest unit that fits an age and has ICU phrase the whole count of it in the wanted
 * language.
 */
#include "App/ViewCore/RelativeDate.hpp"

#include <array>
#include <cmath>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

namespace spacehound {

namespace {

struct Unit {
    double seconds;
    URelativeDateTimeUnit unit;
};

// Largest first; a month and a year are counted as their average lengths in days.
constexpr std::array<Unit, 6> units { {
    { 365.0 * 86400, UDAT_REL_UNIT_YEAR },
    { 30.0 * 86400, UDAT_REL_UNIT_MONTH },
    { 7.0 * 86400, UDAT_REL_UNIT_WEEK },
    { 86400, UDAT_REL_UNIT_DAY },
    { 3600, UDAT_REL_UNIT_HOUR },
    { 60, UDAT_REL_UNIT_MINUTE },
} };

} // namespace

std::string relativeDateText(Date date, Date now, const std::string& locale)
{
    const double ago = now.secondsSince(date);
    if (!(ago >= 60)) // also a date that is not a number
        return "just now";
    Unit chosen = units.back();
    // The order of the table matters, as the first match wins: 10 days reach the week's 7 before
    // the day's 1, and rounding down gives 1 week. An age of at least 60 seconds matches the
    // minute at the latest.
    for (const Unit& unit : units) {
        if (ago >= unit.seconds) {
            chosen = unit;
            break;
        }
    }
    const double count = std::floor(ago / chosen.seconds);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    const icu::RelativeDateTimeFormatter format(
        where, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    // A negative count means the past to ICU. Its calls do nothing once `status` holds a failure,
    // so the single check below covers the formatter's creation too.
    format.format(-count, chosen.unit, text, status);
    if (U_FAILURE(status))
        return {};
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

} // namespace spacehound
