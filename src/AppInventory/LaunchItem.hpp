#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace spacehound {

// One program that starts when the user logs in: an XDG autostart entry (a .desktop file), identified by
// `plistPath`. Only `isDisabled` may change after it was read.
struct LaunchItem {
    // The folder the entry comes from. Stored as its raw text (the case name).
    enum class Scope {
        userAgent, // the user's own entries, ~/.config/autostart
        systemAgent, // entries of every user, /etc/xdg/autostart
    };

    std::string label; // the entry's Name, else its file name without ".desktop"
    // The entry's file: for an entry of every user the system's file, also when the user's copy of it (which
    // switching writes) overrides it.
    std::string plistPath;
    std::optional<std::string> program; // the first word of its Exec
    Scope scope = Scope::userAgent;
    bool runAtLoad = true; // every autostart entry runs at login
    bool keepAlive = false; // nothing restarts it when it ends
    bool isDisabled = false; // Hidden=true, or X-GNOME-Autostart-enabled=false

    [[nodiscard]] const std::string& id() const { return plistPath; }
    [[nodiscard]] std::optional<std::string> programName() const;

    friend bool operator==(const LaunchItem&, const LaunchItem&) = default;
};

namespace LaunchItemScopes {

inline constexpr std::array<LaunchItem::Scope, 2> allCases {
    LaunchItem::Scope::userAgent,
    LaunchItem::Scope::systemAgent,
};

} // namespace LaunchItemScopes

[[nodiscard]] std::string_view rawValue(LaunchItem::Scope scope);
[[nodiscard]] std::optional<LaunchItem::Scope> launchItemScopeFromRaw(std::string_view raw);
[[nodiscard]] std::string_view title(LaunchItem::Scope scope); // the section heading

// Why a login item could not be switched: the user's copy of its entry could not be written.
struct LaunchItemError {
    std::string reason;

    // The sentence shown to the user.
    [[nodiscard]] std::string errorDescription() const;

    friend bool operator==(const LaunchItemError&, const LaunchItemError&) = default;
};

} // namespace spacehound
