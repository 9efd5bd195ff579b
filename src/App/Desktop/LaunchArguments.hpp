#pragma once

#include <optional>
#include <string>
#include <vector>

namespace spacehound {

// What the program was started with, read from its arguments as bytes (after the application object took
// out its own options): the folders or disks to open, and the screenshot tour's output folder.
struct LaunchArguments {
    static constexpr const char* tourSwitch = "-SpacehoundScreenshotTour";

    // Positional arguments in order, as absolute paths; "file://" URLs are turned into their paths, and
    // other URLs are kept as they are (opening one explains that only folders and disks are scanned).
    std::vector<std::string> items;
    // The argument after the first tour switch, made absolute; absent without a switch or when the switch
    // is the last argument.
    std::optional<std::string> tourFolder;

    // `arguments` without the program's name; `currentFolder` resolves relative paths.
    [[nodiscard]] static LaunchArguments parse(
        const std::vector<std::string>& arguments, const std::string& currentFolder);

    friend bool operator==(const LaunchArguments&, const LaunchArguments&) = default;
};

} // namespace spacehound
