/*
 * Turns the text printed by the snapshot tool into Snapshot records, and a record into JSON. list
 * runs the tool and hands its output to parse, which splits it into lines, trims them, keeps those
 * with the expected prefix and looks in each for a date stamp. The helpers pass views into the
 * caller's text and copy nothing; parse makes the first copy when it stores a name. No state is
 * kept between calls.
 */
#include "StorageBreakdown/LocalSnapshots.hpp"

#include <array>
#include <cerrno>
#include <ctime>

#include "StorageBreakdown/DiskTool.hpp"

namespace spacehound::LocalSnapshots {
namespace {

// Every line break the tool's text may hold, as UTF-8: LF, CR, VT, FF, NEL, LS and PS.
constexpr std::array<std::string_view, 7> lineBreaks { "\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8",
    "\xE2\x80\xA9" };

// The tab and the Unicode space separators, as UTF-8.
constexpr std::array<std::string_view, 18> blanks {
    "\t",
    " ",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// Gives the byte length of the candidate found, so callers can step over a whole multi-byte
// character; 0 means none matched. No entry of either table is a prefix of another, so their order
// does not matter.
template <std::size_t N>
std::size_t prefixLength(std::string_view text, const std::array<std::string_view, N>& candidates)
{
    for (std::string_view candidate : candidates) {
        if (text.starts_with(candidate))
            return candidate.size();
    }
    return 0;
}

template <std::size_t N>
std::size_t suffixLength(std::string_view text, const std::array<std::string_view, N>& candidates)
{
    for (std::string_view candidate : candidates) {
        if (text.ends_with(candidate))
            return candidate.size();
    }
    return 0;
}

std::string_view trimmed(std::string_view text)
{
    // A length of 0 ends the loop. Each pass drops one whole blank, so no UTF-8 sequence is cut in
    // half.
    while (const std::size_t length = prefixLength(text, blanks))
        text.remove_prefix(length);
    while (const std::size_t length = suffixLength(text, blanks))
        text.remove_suffix(length);
    return text;
}

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t start = 0;
    // The loop header has no increment because the step differs: one byte for text, the full break
    // length for a break.
    for (std::size_t index = 0; index < text.size();) {
        const std::size_t breakLength = prefixLength(text.substr(index), lineBreaks);
        if (breakLength == 0) {
            ++index;
            continue;
        }
        // Empty lines are dropped here, which also makes CR LF act as one break: in "a\r\nb" the
        // CR yields "a", the LF finds index equal to start and adds nothing, and the tail yields
        // "b".
        if (index > start)
            result.push_back(text.substr(start, index - start));
        index += breakLength;
        start = index;
    }
    if (start < text.size())
        result.push_back(text.substr(start));
    return result;
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// "dddd-dd-dd-dddddd" at the start of `text`.
bool matchesStamp(std::string_view text)
{
    constexpr std::string_view pattern = "dddd-dd-dd-dddddd";
    // Keeps text[index] in range below. Longer text is accepted, and what follows the stamp is
    // ignored.
    if (text.size() < pattern.size())
        return false;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        if (pattern[index] == 'd' ? !isDigit(text[index]) : text[index] != pattern[index])
            return false;
    }
    return true;
}

int number(std::string_view digits)
{
    int value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return value;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    // The month must already be 1 to 12, as it indexes the array; localDate tests that first in
    // the same short-circuiting condition.
    constexpr std::array<int, 12> days { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// "yyyy-MM-dd-HHmmss" in the local time zone; nothing for a date or time that does not exist.
std::optional<Date> localDate(std::string_view stamp)
{
    std::tm fields {};
    const int year = number(stamp.substr(0, 4));
    const int month = number(stamp.substr(5, 2));
    const int day = number(stamp.substr(8, 2));
    fields.tm_hour = number(stamp.substr(11, 2));
    fields.tm_min = number(stamp.substr(13, 2));
    fields.tm_sec = number(stamp.substr(15, 2));
    // mktime would silently carry impossible values over, turning 2023-02-30 into 2 March, so they
    // are refused before it is called.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || fields.tm_hour > 23
        || fields.tm_min > 59 || fields.tm_sec > 59)
        return std::nullopt;
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    fields.tm_isdst = -1;
    // mktime returns -1 on failure but also for the last second before 1970, so errno is cleared
    // first to tell the two apart.
    errno = 0;
    const std::time_t seconds = std::mktime(&fields);
    if (seconds == -1 && errno != 0)
        return std::nullopt;
    return Date { static_cast<double>(seconds) };
}

std::optional<Date> dateInName(std::string_view name)
{
    // The first match decides: in "x.2024-01-15-093000.local" that is index 2. If its date does
    // not exist, the result is nothing and no later stamp is tried.
    for (std::size_t index = 0; index < name.size(); ++index) {
        if (matchesStamp(name.substr(index)))
            return localDate(name.substr(index));
    }
    return std::nullopt;
}

} // namespace

std::vector<Snapshot> list(const std::string& tmutil)
{
    const std::optional<ProcessRunner::Output> output = runDiskTool(tmutil, { "listlocalsnapshots", "/" });
    if (!output)
        return {};
    return parse(output->text());
}

std::vector<Snapshot> parse(std::string_view text)
{
    std::vector<Snapshot> snapshots;
    for (std::string_view line : lines(text)) {
        line = trimmed(line);
        if (line.starts_with("com.apple."))
            snapshots.push_back({ std::string(line), dateInName(line) });
    }
    return snapshots;
}

void to_json(JSON& json, const Snapshot& snapshot)
{
    json = { { "name", snapshot.name },
        { "date", snapshot.date ? JSON(snapshot.date->secondsSince1970) : JSON(nullptr) } };
}

} // namespace spacehound::LocalSnapshots
