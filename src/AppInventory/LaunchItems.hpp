#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AppInventory/LaunchItem.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// Lists the background jobs that start at login or at boot, from the property lists of the three launch
// folders, with launchd's own record of disabled jobs taking precedence over each list's "Disabled" key;
// and turns the user's own agents on or off. Talks to launchd through its command-line tool, run by full
// path with the arguments as separate list elements, never through a shell. Where the tool is absent (as on
// Linux) the listing falls back to the lists' keys and switching fails with a message. Stateless and
// blocking: callers run it off the main thread.
class LaunchItems {
public:
    struct Locations {
        std::string home; // the user's agents are in home + "/Library/LaunchAgents"
        std::string systemRoot; // prefixed to "/Library/LaunchAgents" and "/Library/LaunchDaemons"
        std::string launchctl = "/bin/launchctl";
    };

    static constexpr double toolTimeoutSeconds = 10;

    explicit LaunchItems(Locations locations);

    [[nodiscard]] std::string folder(LaunchItem::Scope scope) const;

    // Every readable job list of the three folders, in natural label order (equal labels in the order
    // found). Never fails: what cannot be read is left out.
    [[nodiscard]] std::vector<LaunchItem> list() const;

    // Runs "enable" or "disable" for the user's own agent. `notAllowed` without running anything for any
    // other item; `launchctl` when the tool cannot start or ends otherwise than with status 0.
    [[nodiscard]] Result<void, LaunchItemError> setEnabled(bool enabled, const LaunchItem& item) const;

    // launchd's disabled flags of one domain ("gui/<uid>" or "system"); empty when the tool cannot start.
    [[nodiscard]] std::unordered_map<std::string, bool> disabledLabels(const std::string& domain) const;

    // Reads the output of "print-disabled": lines holding "=>" exactly once map a label (white space and
    // double quotes around it trimmed) to true when the state is "disabled" or "true".
    [[nodiscard]] static std::unordered_map<std::string, bool> parseDisabled(std::string_view text);

private:
    Locations m_locations;
};

} // namespace spacehound
