/*
 * Formats a date with ICU; the two public functions differ only in the time style they hand to one
 * shared helper.
 */
#include "Platform/LocaleDates.hpp"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>

namespace spacehound::LocaleDates {

namespace {

std::string format(Date date, icu::DateFormat::EStyle time, const std::string& locale)
{
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, time, where));
    // ICU gives a null formatter when it cannot make one, and the caller then gets an empty
    // string.
    if (!format)
        return {};
    icu::UnicodeString text;
    // UDate counts milliseconds, so 1.5 seconds becomes 1500.
    format->format(static_cast<UDate>(date.secondsSince1970 * 1000.0), text);
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

} // namespace

std::string abbreviated(Date date, const std::string& locale)
{
    return format(date, icu::DateFormat::kNone, locale);
}

std::string abbreviatedWithTime(Date date, const std::string& locale)
{
    return format(date, icu::DateFormat::kShort, locale);
}

} // namespace spacehound::LocaleDates
