/*
 * Makes, parses and prints 16-byte identifiers, and hashes them for unordered containers. The JSON
 * functions go through the text form, so stored identifiers meet the same checks as parsed text.
 * Random ones are filled from the kernel first and then have their version and variant bits set.
 */
#include "SpacehoundCore/UUID.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

constexpr std::size_t textLength = 36;

bool isHyphenPosition(std::size_t index)
{
    return index == 8 || index == 13 || index == 18 || index == 23;
}

void fillRandom(std::array<std::uint8_t, 16>& bytes)
{
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // A call may deliver fewer bytes than asked, so each round requests only the rest, after
        // those already filled.
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // getrandom is missing only on very old kernels; random_device still reads the kernel's pool there.
        std::random_device device;
        // Starts at `filled`, which keeps the bytes getrandom already gave.
        for (std::size_t i = filled; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(device());
        return;
    }
}

} // namespace

UUID UUID::random()
{
    UUID uuid;
    fillRandom(uuid.bytes);
    // The masks keep the low random bits: 0xA7 here becomes 0x47, and 0xFF in byte 8 becomes 0xBF.
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x40); // version 4
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return uuid;
}

std::optional<UUID> UUID::fromString(std::string_view text)
{
    // The exact length bounds everything below: 36 characters less 4 hyphens are 32 digits, which
    // fill 16 bytes. Each group has an even number of digits, so text[i + 1] never lands on a
    // hyphen or past the end.
    if (text.size() != textLength)
        return std::nullopt;
    UUID uuid;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < textLength;) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = Text::hexDigitValue(text[i]);
        const int low = Text::hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        uuid.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return uuid;
}

std::string UUID::uuidString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(textLength);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // These count bytes, not characters: the first hyphen follows 4 bytes, which is 8 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

void to_json(JSON& json, const UUID& uuid)
{
    json = uuid.uuidString();
}

void from_json(const JSON& json, UUID& uuid)
{
    if (!json.is_string())
        throw JSONDecodeError("an identifier must be text");
    const auto parsed = UUID::fromString(json.get_ref<const std::string&>());
    if (!parsed)
        throw JSONDecodeError("\"" + json.get<std::string>() + "\" is not an identifier");
    // Assigned only after parsing succeeds, so a throw leaves the caller's identifier as it was.
    uuid = *parsed;
}

} // namespace spacehound

std::size_t std::hash<spacehound::UUID>::operator()(const spacehound::UUID& uuid) const noexcept
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::memcpy(&high, uuid.bytes.data(), 8);
    std::memcpy(&low, uuid.bytes.data() + 8, 8);
    // Multiplying one half first matters: a plain XOR would give 0 for every identifier whose
    // halves are equal.
    return std::hash<std::uint64_t> {}(high ^ (low * 0x9e3779b97f4a7c15ULL));
}
