#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// What Xcode's own tools say about simulators: the installed runtimes with their sizes, and the devices
// the tools report as unavailable, each with the folder that holds its data. Nothing is changed or
// measured here. Every call runs the tools again (15 s at most each) and blocks, so callers stay off the
// GUI thread. A missing tool, a failed run or output that does not read gives empty lists, never an error;
// on a system without Xcode both lists are always empty. Copies may be used from any thread.
class Simulators {
public:
    // An unavailable simulator device.
    struct Device {
        std::string udid;
        std::string name;
        std::string runtime; // display name of the runtime it was made for
        std::string deviceDirectory; // its folder below the devices folder

        friend bool operator==(const Device&, const Device&) = default;
    };

    // An installed simulator runtime.
    struct Runtime {
        std::string identifier;
        std::string name; // the platform word and the version, e.g. "iOS 17.2"
        std::uint64_t bytes = 0;
        std::string path;
        std::optional<Date> lastUsed;

        friend bool operator==(const Runtime&, const Runtime&) = default;
    };

    // Where the tools are; absolute paths, run directly (never through a shell or PATH).
    struct Tools {
        std::string xcodeSelect = "/usr/bin/xcode-select";
        std::string xcrun = "/usr/bin/xcrun";
    };

    // The system's tools.
    Simulators() = default;
    explicit Simulators(Tools tools)
        : m_tools(std::move(tools))
    {
    }

    [[nodiscard]] const Tools& tools() const { return m_tools; }

    // The installed runtimes, largest first.
    [[nodiscard]] std::vector<Runtime> runtimes() const;
    // The unavailable devices of the user with this home folder, by name. No tool runs when the devices
    // folder does not exist.
    [[nodiscard]] std::vector<Device> unavailableDevices(const std::string& home) const;
    // Whether the developer tools with a simulator are installed.
    [[nodiscard]] bool developerToolsPresent() const;

    // home + "/Library/Developer/CoreSimulator/Devices"
    [[nodiscard]] static std::string devicesFolder(std::string_view home);

    // The last dot-separated part of a runtime identifier, its first dash-separated word followed by the
    // rest joined with dots: "….platform-17-2" gives "platform 17.2".
    [[nodiscard]] static std::string runtimeDisplayName(std::string_view identifier);

    // The runtimes in the output of "simctl runtime list -j": entries with a path and a size, largest first
    // (equal sizes by name, later names first). Output that does not read, or a value of the wrong type
    // anywhere, gives nothing.
    [[nodiscard]] static std::vector<Runtime> parseRuntimes(std::string_view output);

    // The devices in the output of "simctl list devices unavailable -j" that are marked unavailable and
    // whose folder exists strictly inside `devicesFolder`, by name. Output that does not read, a missing
    // "devices", "udid" or "name", or a value of the wrong type anywhere, gives nothing.
    [[nodiscard]] static std::vector<Device> parseUnavailableDevices(
        std::string_view output, const std::string& devicesFolder);

private:
    // Standard output of one xcrun run, when it started, ended with status 0 in time and printed it all.
    [[nodiscard]] std::optional<std::string> runXcrun(const std::vector<std::string>& arguments) const;

    Tools m_tools;
};

} // namespace spacehound
