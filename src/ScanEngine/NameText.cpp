/*
 * Handles names as raw bytes, decoding to Unicode only to lower-case an extension that holds a
 * byte of 0x80 or above.
 */
#include "ScanEngine/NameText.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "SpacehoundCore/Text.hpp"

namespace spacehound {

std::optional<std::string_view> nameExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    // For "a.tar.gz" the dot is at 5, giving "gz", a view into the caller's bytes.
    return name.substr(dot + 1);
}

bool isASCII(std::string_view bytes)
{
    // Where char is signed, byte 0xC3 is negative and would pass the comparison without the cast.
    return std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string lowercasedASCII(std::string_view bytes)
{
    std::string lowered(bytes);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string lowercasedExtension(std::string_view extension)
{
    if (isASCII(extension))
        return lowercasedASCII(extension);
    const std::string valid = Text::displayString(extension);
    std::string lowered;
    icu::UnicodeString::fromUTF8(valid).toLower(icu::Locale::getRoot()).toUTF8String(lowered);
    return lowered;
}

} // namespace spacehound
