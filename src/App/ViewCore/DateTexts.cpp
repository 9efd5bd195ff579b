/*
 * Turns dates into text with ICU, in a style, locale and time zone fixed at construction. The
 * constructor builds the ICU formatter once and format() reuses it; without a formatter the text
 * is empty.
 */
#include "App/ViewCore/DateTexts.hpp"

#include <cmath>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace spacehound {

struct DateFormatter::Format {
    std::unique_ptr<icu::DateFormat> icu;
};

DateFormatter::DateFormatter(Style style, const std::string& locale, const std::string& timeZone)
    : m_format(std::make_unique<Format>())
{
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    const icu::DateFormat::EStyle time
        = style == Style::date ? icu::DateFormat::kNone : icu::DateFormat::kShort;
    m_format->icu.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, time, where));
    // adoptTimeZone() takes ownership of the new zone, so nothing here deletes it.
    if (m_format->icu && !timeZone.empty())
        m_format->icu->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
}

// Defaulted here, after Format is defined, because unique_ptr needs the complete type to delete
// it.
DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

std::string DateFormatter::format(Date date) const
{
    // `m_format` is null in a moved-from object.
    if (!m_format || !m_format->icu || !std::isfinite(date.secondsSince1970))
        return {};
    icu::UnicodeString text;
    // ICU counts in milliseconds since 1970, hence the factor of 1000.
    m_format->icu->format(static_cast<UDate>(date.secondsSince1970 * 1000.0), text);
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

} // namespace spacehound
