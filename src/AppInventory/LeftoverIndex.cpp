#include "AppInventory/LeftoverIndex.hpp"

#include <algorithm>

#include "AppInventory/InventoryText.hpp"

namespace spacehound {
namespace {

// Character classes are ASCII only: a name outside them carries no identifier, which can only make fewer
// entries look like the support files of removed applications.
bool isHexDigitOrDash(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
}

bool isUpperOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

void removeSuffix(std::string_view& text, std::string_view suffix)
{
    if (text.ends_with(suffix))
        text.remove_suffix(suffix.size());
}

// The per-computer tail of names in Preferences/ByHost: a last part of at least 12 hexadecimal digits or
// dashes (a hardware UUID).
void removeHostTail(std::string_view& text)
{
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos)
        return;
    const std::string_view tail = text.substr(dot + 1);
    if (tail.size() >= 12 && std::all_of(tail.begin(), tail.end(), isHexDigitOrDash))
        text = text.substr(0, dot);
}

// "group." and a ten-character developer team prefix come before the identifier in Group Containers.
void removeGroupPrefixes(std::vector<std::string_view>& parts)
{
    if (!parts.empty() && parts.front() == "group")
        parts.erase(parts.begin());
    if (!parts.empty() && parts.front().size() == 10
        && std::all_of(parts.front().begin(), parts.front().end(), isUpperOrDigit))
        parts.erase(parts.begin());
}

bool isVendorPart(std::string_view part)
{
    return part.size() >= 2 && part.size() <= 6 && std::all_of(part.begin(), part.end(), isLowerLetter);
}

} // namespace

std::optional<std::string> LeftoverIndex::identifier(std::string_view name, LeftoverLocation location)
{
    // A Flatpak or Snap data folder is named exactly after its application; the XDG folders hold names of
    // every kind, none of which is taken for an identifier.
    if (location == LeftoverLocation::flatpakData || location == LeftoverLocation::snapData)
        return std::string(name);
    if (!isLibrary(location))
        return std::nullopt;
    std::string_view text = name;
    for (const std::string_view suffix : { ".plist", ".savedState", ".binarycookies" })
        removeSuffix(text, suffix);
    if (location == LeftoverLocation::preferencesByHost)
        removeHostTail(text);
    std::vector<std::string_view> parts = InventoryText::dotParts(text);
    if (location == LeftoverLocation::groupContainers)
        removeGroupPrefixes(parts);
    if (parts.size() < 3 || !isVendorPart(parts.front()) || text.find(' ') != std::string_view::npos)
        return std::nullopt;
    std::string joined(parts.front());
    for (std::size_t index = 1; index < parts.size(); ++index)
        joined.append(".").append(parts[index]);
    return joined;
}

} // namespace spacehound
