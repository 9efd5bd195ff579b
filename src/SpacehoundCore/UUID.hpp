#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// A 128-bit identifier of a stored record (a cleanup, a moved item, a snapshot). New ones are random
// (version 4). The text form is the usual 8-4-4-4-12 hexadecimal groups, written in upper case and read in
// either case.
struct UUID {
    std::array<std::uint8_t, 16> bytes {};

    [[nodiscard]] static UUID random();
    [[nodiscard]] static std::optional<UUID> fromString(std::string_view text);
    [[nodiscard]] std::string uuidString() const;

    friend auto operator<=>(const UUID&, const UUID&) = default;
};

// JSON form: the text; reading fails on anything that does not parse.
void to_json(JSON& json, const UUID& uuid);
void from_json(const JSON& json, UUID& uuid);

} // namespace spacehound

template <> struct std::hash<spacehound::UUID> {
    std::size_t operator()(const spacehound::UUID& uuid) const noexcept;
};
