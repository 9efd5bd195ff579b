/*
 * Asks xcode-select and simctl about simulators and turns the JSON they print into sorted lists of
 * runtimes and unavailable devices. Both queries first make sure that the developer tools are
 * present, then run one simctl command through xcrun and hand its text to a static parser, which
 * needs no tool and can be called on its own. The entry helpers throw on malformed data and the
 * parsers catch it, so one bad entry empties the whole list, while an entry that is merely
 * unsuitable is skipped. The only state is the tool paths, which the queries read and never
 * change.
 */
#include "CleanupRules/Simulators.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/ProcessRunner.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

// In seconds, and for each process by itself: a query that starts both tools can block for about
// 30.
constexpr double toolTimeout = 15;

// Empty pieces are dropped, so "a..b" gives two parts. The parts are views into `text`, which has
// to outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The last piece has no separator after it, so the text's end stands in. For "a.b" the
        // start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(space);
    // Text of nothing but whitespace has to stop here, since substr would throw when given npos as
    // its start.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Digits at `text[at, at + count)` as a number, or nothing when any of them is not a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    // The range is not checked here: the caller has to know that it lies inside the text, as
    // internetDateTime does from the length.
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + count, value);
    // from_chars stops without an error at the first character it cannot use, so "1x" would pass
    // as 1 if the end were not compared.
    if (error != std::errc {} || end != begin + count)
        return std::nullopt;
    return value;
}

// An RFC 3339 internet date-time without fractional seconds ("2024-03-05T14:30:00Z" or with "+01:00"),
// as the platform's default ISO 8601 reader takes it.
std::optional<Date> internetDateTime(std::string_view text)
{
    // 20 characters is the form ending in "Z", 25 the one with a numeric offset. This test comes
    // first because the fixed positions read below exist only at these lengths.
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // Second 60 is let through for leap seconds; the sum below carries it into the next minute.
    if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    const std::chrono::year_month_day date { std::chrono::year(*year),
        std::chrono::month(static_cast<unsigned>(*month)), std::chrono::day(static_cast<unsigned>(*day)) };
    // Catches days that the month does not have, such as February 30.
    if (!date.ok())
        return std::nullopt;
    int offsetSeconds = 0;
    if (text.size() == 20) {
        if (text[19] != 'Z')
            return std::nullopt;
    } else {
        const auto offsetHours = digits(text, 20, 2), offsetMinutes = digits(text, 23, 2);
        if ((text[19] != '+' && text[19] != '-') || text[22] != ':' || !offsetHours || !offsetMinutes
            || *offsetHours > 23 || *offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (*offsetHours * 3600 + *offsetMinutes * 60) * (text[19] == '-' ? -1 : 1);
    }
    // The offset is subtracted to get UTC. "2024-03-05T14:30:00+01:00" is day 19787 since 1970, so
    // 1,709,596,800 + 52,200 - 3,600 = 1,709,645,400 seconds.
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    const auto seconds
        = std::int64_t { days } * 86'400 + *hour * 3600 + *minute * 60 + *second - offsetSeconds;
    return Date { static_cast<double>(seconds) };
}

// The runtime of one entry, or nothing when it lacks a path or a size.
std::optional<Simulators::Runtime> runtimeEntry(const std::string& key, const JSON& entry)
{
    if (!entry.is_object())
        throw JSONDecodeError("runtime \"" + key + "\" is not an object");
    const auto identifier = JSONField::optionalString(entry, "identifier");
    const auto version = JSONField::optionalString(entry, "version");
    const auto runtimeIdentifier = JSONField::optionalString(entry, "runtimeIdentifier");
    const auto bytes = JSONField::optionalUnsignedInteger(entry, "sizeBytes");
    const auto path = JSONField::optionalString(entry, "path");
    const auto lastUsedAt = JSONField::optionalString(entry, "lastUsedAt");
    // Tested only after every field has been read, so a value of the wrong type still throws in an
    // entry that would be skipped here.
    if (!bytes || !path)
        return std::nullopt;

    // Both stay as they are when the entry has no runtime identifier; with version "17.2" the name
    // is then "Simulator 17.2".
    std::string displayName = "Simulator";
    std::string platform = "Simulator";
    if (runtimeIdentifier) {
        displayName = Simulators::runtimeDisplayName(*runtimeIdentifier);
        const auto words = split(displayName, ' ');
        if (!words.empty())
            platform = std::string(words.front());
    }
    Simulators::Runtime runtime;
    runtime.identifier = identifier.value_or(key);
    // The entry's own version replaces the one in the display name: "iOS 17.2" with version
    // "17.2.1" becomes "iOS 17.2.1".
    runtime.name = version ? platform + " " + *version : displayName;
    runtime.bytes = *bytes;
    runtime.path = *path;
    // A date that does not parse leaves `lastUsed` empty; the runtime is kept.
    if (lastUsedAt)
        runtime.lastUsed = internetDateTime(*lastUsedAt);
    return runtime;
}

// A device of the listing, or nothing when it is not marked unavailable.
std::optional<Simulators::Device> deviceEntry(
    const JSON& entry, const std::string& runtimeIdentifier, const std::string& devicesFolder)
{
    if (!entry.is_object())
        throw JSONDecodeError("a device of \"" + runtimeIdentifier + "\" is not an object");
    std::string udid = JSONField::string(entry, "udid");
    std::string name = JSONField::string(entry, "name");
    // A device without this key is skipped below just like an available one: only an explicit
    // false marks it unavailable.
    const JSON* isAvailable = JSONField::optional(entry, "isAvailable");
    const bool available = isAvailable && JSONField::boolean(entry, "isAvailable");
    const auto dataPath = JSONField::optionalString(entry, "dataPath");
    if (!isAvailable || available)
        return std::nullopt;
    // A data path "<devices>/<udid>/data" gives "<devices>/<udid>", the same folder that is built
    // from the udid when there is no data path. This has to come before `udid` is moved away
    // below.
    std::string folder = dataPath ? Paths::parent(*dataPath) : Paths::appending(udid, devicesFolder);
    return Simulators::Device { std::move(udid), std::move(name),
        Simulators::runtimeDisplayName(runtimeIdentifier), std::move(folder) };
}

// A device folder the rule engine may suggest: strictly inside the devices folder, written without "." or
// ".." components (which could lead out of it once resolved), and present.
bool isUsableDeviceFolder(const std::string& folder, const std::string& devicesFolder)
{
    if (folder == devicesFolder || !Paths::isDescendant(folder, devicesFolder))
        return false;
    // The cut relies on the descendant test above, which ensures that the folder begins with
    // `devicesFolder`; only the part below it is searched for dots.
    const std::vector<std::string> parts = Paths::components(folder.substr(devicesFolder.size()));
    if (std::any_of(
            parts.begin(), parts.end(), [](const std::string& part) { return part == "." || part == ".."; }))
        return false;
    return ItemInspector::exists(folder);
}

} // namespace

std::string Simulators::devicesFolder(std::string_view home)
{
    return Paths::appending("Library/Developer/CoreSimulator/Devices", home);
}

std::string Simulators::runtimeDisplayName(std::string_view identifier)
{
    const auto parts = split(identifier, '.');
    // Text that is empty or only dots has no parts and is returned unchanged, as is one whose last
    // part is only dashes.
    if (parts.empty())
        return std::string(identifier);
    const auto words = split(parts.back(), '-');
    if (words.empty())
        return std::string(identifier);
    std::string name(words.front());
    for (std::size_t index = 1; index < words.size(); ++index) {
        // "iOS-17-2" grows from "iOS" to "iOS 17" to "iOS 17.2": a space before the second word,
        // dots before later ones.
        name += index == 1 ? ' ' : '.';
        name += words[index];
    }
    return name;
}

std::vector<Simulators::Runtime> Simulators::parseRuntimes(std::string_view output)
{
    const Result<JSON> json = parseJSON(output);
    if (!json || !json->is_object())
        return {};
    std::vector<Runtime> runtimes;
    try {
        for (const auto& [key, entry] : json->items()) {
            if (std::optional<Runtime> runtime = runtimeEntry(key, entry))
                runtimes.push_back(std::move(*runtime));
        }
    } catch (const JSONDecodeError&) {
        // Runtimes collected before the bad entry are dropped too, so a caller never gets a
        // partial list.
        return {};
    } catch (const JSON::exception&) {
        return {};
    }
    std::stable_sort(runtimes.begin(), runtimes.end(), [](const Runtime& a, const Runtime& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.name > b.name;
    });
    return runtimes;
}

std::vector<Simulators::Device> Simulators::parseUnavailableDevices(
    std::string_view output, const std::string& devicesFolder)
{
    const Result<JSON> json = parseJSON(output);
    if (!json || !json->is_object())
        return {};
    std::vector<Device> devices;
    try {
        // Throws when the key is missing, so it has to stay inside the try block.
        const JSON& groups = JSONField::required(*json, "devices");
        if (!groups.is_object())
            return {};
        for (const auto& [runtimeIdentifier, list] : groups.items()) {
            if (!list.is_array())
                return {};
            for (const JSON& entry : list) {
                std::optional<Device> device = deviceEntry(entry, runtimeIdentifier, devicesFolder);
                // A device whose folder fails the test is left out by itself; the rest of the list
                // stands.
                if (device && isUsableDeviceFolder(device->deviceDirectory, devicesFolder))
                    devices.push_back(std::move(*device));
            }
        }
    } catch (const JSONDecodeError&) {
        return {};
    } catch (const JSON::exception&) {
        return {};
    }
    // Devices often share a name across runtimes; the stable sort keeps those in the order of the
    // listing.
    std::stable_sort(
        devices.begin(), devices.end(), [](const Device& a, const Device& b) { return a.name < b.name; });
    return devices;
}

bool Simulators::developerToolsPresent() const
{
    const auto output = ProcessRunner::run(m_tools.xcodeSelect, { "-p" }, { .timeout = toolTimeout });
    if (!output || !output->succeeded() || !Text::isValidUtf8(output->stdout))
        return false;
    // The tool ends its line with a newline, which would otherwise become part of the paths tested
    // below. The view points into `output`, which lives until the return.
    const std::string_view folder = trimmed(output->stdout);
    if (folder.empty())
        return false;
    // Either one is enough. The exit status alone would also accept a developer folder that has
    // neither.
    return ItemInspector::exists(Paths::appending("usr/bin/simctl", folder))
        || ItemInspector::exists(Paths::appending("Platforms", folder));
}

std::optional<std::string> Simulators::runXcrun(const std::vector<std::string>& arguments) const
{
    auto output = ProcessRunner::run(m_tools.xcrun, arguments, { .timeout = toolTimeout });
    if (!output || !output->succeeded())
        return std::nullopt;
    // `output` is not const so that the text can be moved out instead of copied.
    return std::move(output->stdout);
}

std::vector<Simulators::Runtime> Simulators::runtimes() const
{
    if (!developerToolsPresent())
        return {};
    const auto output = runXcrun({ "simctl", "runtime", "list", "-j" });
    return output ? parseRuntimes(*output) : std::vector<Runtime> {};
}

std::vector<Simulators::Device> Simulators::unavailableDevices(const std::string& home) const
{
    const std::string folder = devicesFolder(home);
    // The folder test comes first because it starts no process. The same folder then bounds which
    // devices the parser accepts.
    if (!ItemInspector::exists(folder) || !developerToolsPresent())
        return {};
    const auto output = runXcrun({ "simctl", "list", "devices", "unavailable", "-j" });
    return output ? parseUnavailableDevices(*output, folder) : std::vector<Device> {};
}

} // namespace spacehound
