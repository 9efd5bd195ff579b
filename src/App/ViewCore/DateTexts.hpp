#pragma once

#include <memory>
#include <string>

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// Writes dates as the pages show them, in a locale's abbreviated style: "Dec 16, 2026", or with the short
// time "Dec 16, 2026, 4:41 PM". Made once for many dates (making one costs far more than using it).
// `locale` is an ICU locale name and `timeZone` an Olson name; empty means the process's default.
class DateFormatter {
public:
    enum class Style { date, dateAndTime };

    explicit DateFormatter(Style style, const std::string& locale = {}, const std::string& timeZone = {});
    ~DateFormatter();
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    // Empty when the locale cannot write the date (a date that is not a number included).
    [[nodiscard]] std::string format(Date date) const;

private:
    struct Format;
    std::unique_ptr<Format> m_format;
};

} // namespace spacehound
