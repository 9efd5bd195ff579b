#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace spacehound {

// One background job's property list in a launch-agents or launch-daemons folder, identified by
// `plistPath`. Only `isDisabled` may change after it was read.
struct LaunchItem {
    // The folder it was found in. Stored as its raw text (the case name).
    enum class Scope {
        userAgent, // the user's own agents
        systemAgent, // agents of every user
        systemDaemon, // system services
    };

    std::string label;
    std::string plistPath;
    std::optional<std::string> program;
    Scope scope = Scope::userAgent;
    bool runAtLoad = false;
    bool keepAlive = false; // launchd keeps the job running
    bool isDisabled = false; // launchd will not start the job

    [[nodiscard]] const std::string& id() const { return plistPath; }
    [[nodiscard]] bool isApple() const { return label.starts_with("com.apple."); }
    // Exactly the items that switching accepts: the user's own agents that are not Apple's.
    [[nodiscard]] bool canToggle() const { return scope == Scope::userAgent && !isApple(); }
    [[nodiscard]] std::optional<std::string> programName() const;

    friend bool operator==(const LaunchItem&, const LaunchItem&) = default;
};

namespace LaunchItemScopes {

inline constexpr std::array<LaunchItem::Scope, 3> allCases {
    LaunchItem::Scope::userAgent,
    LaunchItem::Scope::systemAgent,
    LaunchItem::Scope::systemDaemon,
};

} // namespace LaunchItemScopes

[[nodiscard]] std::string_view rawValue(LaunchItem::Scope scope);
[[nodiscard]] std::optional<LaunchItem::Scope> launchItemScopeFromRaw(std::string_view raw);
[[nodiscard]] std::string_view title(LaunchItem::Scope scope); // the section heading

// Why a login item could not be switched.
struct LaunchItemError {
    enum class Kind {
        launchctl, // `text`: what the tool printed, or why it could not run
        notAllowed, // only the user's own agents may be switched
    };

    Kind kind = Kind::launchctl;
    std::string text;

    [[nodiscard]] static LaunchItemError launchctl(std::string text)
    {
        return { Kind::launchctl, std::move(text) };
    }
    [[nodiscard]] static LaunchItemError notAllowed() { return { Kind::notAllowed, {} }; }

    // The sentence shown to the user.
    [[nodiscard]] std::string errorDescription() const;

    friend bool operator==(const LaunchItemError&, const LaunchItemError&) = default;
};

} // namespace spacehound
