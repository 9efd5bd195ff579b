#include "Platform/LocaleDates.hpp"

#include <memory>

#include <unicode/datefmt.h>

namespace spacehound::LocaleDates {

std::string abbreviated(Date date)
{
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium));
    if (!format)
        return {};
    icu::UnicodeString text;
    format->format(static_cast<UDate>(date.secondsSince1970 * 1000.0), text);
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

} // namespace spacehound::LocaleDates
