/*
 * Sorts the program's arguments into items to open and a tour folder in one pass from left to
 * right. Each argument is tried as the tour switch, then as an option, a file URL, another URL and
 * last a path, so the order of the tests decides what an ambiguous one becomes.
 */
#include "LaunchArguments.hpp"

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

// Relative to the current folder; "." and a leading "./" name the current folder itself.
std::string absolute(std::string path, const std::string& currentFolder)
{
    if (path.starts_with('/'))
        return path;
    // Repeated prefixes all go: "././docs" becomes "docs", and "./" becomes empty, which the next
    // test takes as the current folder.
    while (path.starts_with("./"))
        path.erase(0, 2);
    if (path.empty() || path == ".")
        return currentFolder;
    return Paths::appending(path, currentFolder);
}

// A "file://" URL's path with its percent escapes decoded to bytes; nothing for anything else.
std::optional<std::string> fileUrlPath(const std::string& argument)
{
    static constexpr std::string_view scheme = "file://";
    if (!argument.starts_with(scheme))
        return std::nullopt;
    std::string_view rest = std::string_view(argument).substr(scheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return std::nullopt;
    rest = rest.substr(slash);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two more characters: in "/%41" the sign is at 1 and 1 + 2 is below the
        // size 4, so 4 * 16 + 1 gives byte 65, "A". A sign without two hex digits after it is kept
        // as it stands.
        const int high = i + 2 < rest.size() && rest[i] == '%' ? Text::hexDigitValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? Text::hexDigitValue(rest[i + 2]) : -1;
        if (low >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

bool isUrl(const std::string& argument)
{
    const auto colon = argument.find("://");
    return colon != std::string::npos && colon > 0 && argument.find('/') > colon;
}

} // namespace

LaunchArguments LaunchArguments::parse(
    const std::vector<std::string>& arguments, const std::string& currentFolder)
{
    LaunchArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == tourSwitch) {
            if (i + 1 < arguments.size() && !parsed.tourFolder)
                parsed.tourFolder = absolute(arguments[i + 1], currentFolder);
            // The value is skipped even when a folder is already set, so that of a repeated switch
            // is not opened as an item.
            ++i;
        } else if (argument.empty() || argument.starts_with('-')) {
            continue;
        } else if (const std::optional<std::string> path = fileUrlPath(argument)) {
            parsed.items.push_back(*path);
        } else if (isUrl(argument)) {
            parsed.items.push_back(argument);
        } else {
            parsed.items.push_back(absolute(argument, currentFolder));
        }
    }
    return parsed;
}

} // namespace spacehound
