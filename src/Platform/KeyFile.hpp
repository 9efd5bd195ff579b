#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace spacehound::Platform {

// A file in the freedesktop.org key-file form: "[Group]" headers and "Key=Value" lines, "#" comments. The
// desktop entries of applications and of autostart (.desktop), and the ".flatpak-info" a Flatpak sandbox
// carries, are written in it. Reading is lenient: lines it cannot read are passed over, a value keeps its
// bytes (a value that is not UTF-8 is kept as it is, to be decoded only for display), and, as the desktop
// reads them, the last of two equal keys in a group counts and a group written twice is one group. Localised
// keys ("Name[de]") are kept under their full name. Immutable once read.
class KeyFile {
public:
    // Such files are a few kilobytes; a larger file is not read.
    static constexpr std::size_t sizeLimit = std::size_t { 1 } << 20;
    static constexpr std::string_view desktopEntryGroup = "Desktop Entry";

    // The regular file at the path (a final link followed); nothing when it cannot be read or is larger
    // than `sizeLimit`.
    [[nodiscard]] static std::optional<KeyFile> read(const std::string& path);
    [[nodiscard]] static KeyFile parse(std::string_view text);

    [[nodiscard]] bool hasGroup(std::string_view group) const;
    // The value with the escapes \s \n \t \r \\ decoded; nothing when the group or key is missing.
    [[nodiscard]] std::optional<std::string> string(std::string_view group, std::string_view key) const;
    // "true" or "false"; nothing for any other value.
    [[nodiscard]] std::optional<bool> boolean(std::string_view group, std::string_view key) const;

    // The program an Exec value runs: its first word, with the quoting of the desktop entry specification
    // ("\"/opt/My App/run\" %U" gives /opt/My App/run); nothing for an empty value.
    [[nodiscard]] static std::optional<std::string> firstWord(std::string_view exec);

    // The text with `key` set to `value` in `group`: the key's last line (the one that counts) replaced
    // where it is, else a line added after the group's last key; the group is added at the end when
    // missing. Every other byte stays.
    [[nodiscard]] static std::string withKey(
        std::string_view text, std::string_view group, std::string_view key, std::string_view value);
    // The text without the lines of `key` in `group`, wherever the group is written.
    [[nodiscard]] static std::string withoutKey(
        std::string_view text, std::string_view group, std::string_view key);

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_groups;
};

} // namespace spacehound::Platform
