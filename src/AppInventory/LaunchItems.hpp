#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AppInventory/LaunchItem.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// The programs that start at login: the XDG autostart entries of the user's folder and of the system's,
// where a user's entry overrides the system's entry of the same file name. Switching one follows the XDG
// rule and writes only the user's copy of the entry: off sets Hidden=true in it (made from the system's
// entry when the user has none), on takes Hidden out again and sets X-GNOME-Autostart-enabled=true where
// it read false. A system file is never written and no file is ever removed. Stateless and blocking:
// callers run it off the main thread.
class LaunchItems {
public:
    struct Locations {
        std::string userFolder; // ~/.config/autostart
        std::string systemFolder; // /etc/xdg/autostart

        // The folders for a home folder, the system's under `systemRoot` (empty on a real system).
        [[nodiscard]] static Locations forHome(const std::string& home, const std::string& systemRoot = {});
    };

    explicit LaunchItems(Locations locations);

    [[nodiscard]] const std::string& folder(LaunchItem::Scope scope) const;

    // Every readable entry of the two folders, in natural label order (equal labels in the order found: the
    // user's own, then the system's). An entry that cannot be read as a desktop entry is left out.
    [[nodiscard]] std::vector<LaunchItem> list() const;

    // Writes the user's copy of the item's entry with the item switched on or off, durably (a new file
    // renamed into place, so a link standing there is replaced, never followed), making the user's folder
    // when it is missing.
    [[nodiscard]] Result<void, LaunchItemError> setEnabled(bool enabled, const LaunchItem& item) const;

    // Why nothing can be switched: the user's autostart folder (or, while it is missing, the folder it
    // would be made in) cannot be written, or is a symbolic link. Nothing when it can be written.
    [[nodiscard]] std::optional<std::string> writeBlockReason() const;

    // The entry's text switched on or off; every other byte stays.
    [[nodiscard]] static std::string enabledText(std::string_view text);
    [[nodiscard]] static std::string disabledText(std::string_view text);

private:
    Locations m_locations;
};

} // namespace spacehound
