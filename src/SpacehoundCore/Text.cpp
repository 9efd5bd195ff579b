/*
 * Walks bytes one UTF-8 sequence at a time: sequenceLength judges the start of the remaining view,
 * and both the validity check and the display conversion advance by what it returns. Cutting to a
 * limit runs that check first, since looking for a sequence boundary makes sense only in valid
 * text. The fixed-array reader finds its end and then hands over to the display conversion.
 */
#include "SpacehoundCore/Text.hpp"

#include <algorithm>
#include <cstring>

namespace spacehound::Text {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF are not well formed).
std::size_t sequenceLength(std::string_view bytes)
{
    // Indexes without a bounds check: callers pass a non-empty view, and bytes past the first are
    // read only after the size check below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Range of the second byte, narrowed for four leads. E0 raises the low end to A0, as E0 80 80
    // would be overlong; ED lowers the high end to 9F, which keeps out surrogates.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string_view prefixWithin(std::string_view bytes, std::size_t limit)
{
    if (bytes.size() <= limit)
        return bytes;
    std::size_t length = limit;
    if (isValidUtf8(bytes)) {
        // bytes[length] is the first byte left out. With "a" followed by E2 82 AC and a limit of
        // 2, it is 82, so the cut moves back to 1 and leaves "a".
        while (length > 0 && isContinuation(bytes[length]))
            --length;
    }
    return bytes.substr(0, length);
}

std::string displayString(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        if (length == 0) {
            text += replacementCharacter;
            // Moves on by one byte, so a truncated E2 82 at the end gives two replacement
            // characters.
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

std::string fromNulTerminated(const char* characters, std::size_t capacity)
{
    const void* nul = std::memchr(characters, 0, capacity);
    const std::size_t length
        = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - characters) : capacity;
    return displayString(std::string_view(characters, length));
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::size_t characterCount(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

} // namespace spacehound::Text
