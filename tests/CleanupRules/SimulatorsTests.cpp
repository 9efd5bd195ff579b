#include <gtest/gtest.h>

#include "CleanupRules/Simulators.hpp"
#include "FakeTool.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace that
// encloses Simulators; inside the unnamed namespace below it would not be found, and a failed
// comparison would fall back to a generic dump.
void PrintTo(const Simulators::Device& device, std::ostream* out)
{
    *out << "{" << device.udid << ", " << device.name << ", " << device.runtime << ", "
         << device.deviceDirectory << "}";
}

void PrintTo(const Simulators::Runtime& runtime, std::ostream* out)
{
    *out << "{" << runtime.identifier << ", " << runtime.name << ", " << runtime.bytes << ", " << runtime.path
         << ", " << (runtime.lastUsed ? std::to_string(runtime.lastUsed->secondsSince1970) : "no date")
         << "}";
}

namespace {

using test::fakeTool;
using test::TemporaryFolder;

// A runtime listing as "simctl runtime list -j" prints it, with the cases the reader must tell apart.
constexpr std::string_view runtimeListing = R"({
  "A1": {"identifier": "A1", "version": "17.2", "runtimeIdentifier": "com.apple.CoreSimulator.SimRuntime.iOS-17-2",
         "sizeBytes": 7000000000, "path": "/Library/Developer/CoreSimulator/Volumes/iOS_21C62",
         "lastUsedAt": "2024-03-05T14:30:00Z", "state": "Ready", "deletable": true},
  "B2": {"version": "10.2", "runtimeIdentifier": "com.apple.CoreSimulator.SimRuntime.watchOS-10-2",
         "sizeBytes": 3000000000, "path": "/volumes/watch", "lastUsedAt": "2024-03-05T15:30:00+01:00"},
  "C3": {"identifier": "C3", "version": "1.0", "sizeBytes": 3000000000, "path": "/volumes/unnamed",
         "lastUsedAt": "2024-03-05T14:30:00.123Z"},
  "D4": {"identifier": "D4", "sizeBytes": 10, "path": "/volumes/bare"},
  "E5": {"identifier": "E5", "runtimeIdentifier": "com.apple.CoreSimulator.SimRuntime.tvOS-17-0", "path": "/no/size"},
  "F6": {"identifier": "F6", "runtimeIdentifier": "com.apple.CoreSimulator.SimRuntime.tvOS-17-0", "sizeBytes": 5}
})";

TEST(SimulatorNames, RuntimeDisplayNames)
{
    // The name comes from what follows the last dot, split at hyphens: the first part stays as it
    // is and the rest are joined with dots. "iOS-17-2" gives "iOS" and then "17.2". When no part
    // is left, as in "a.---", the whole identifier comes back unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        { "com.apple.CoreSimulator.SimRuntime.iOS-17-2", "iOS 17.2" },
        { "platform-17-2", "platform 17.2" },
        { "com.apple.CoreSimulator.SimRuntime.visionOS-1-0-1", "visionOS 1.0.1" },
        { "com.apple.CoreSimulator.SimRuntime.watchOS", "watchOS" },
        { "a.--17--2", "17 2" }, // empty parts are dropped on both levels
        { "", "" },
        { "...", "..." },
        { "a.---", "a.---" },
    };
    for (const auto& [identifier, name] : cases)
        EXPECT_EQ(Simulators::runtimeDisplayName(identifier), name) << identifier;
}

TEST(SimulatorRuntimes, ReadsTheKeysOfTheListingLargestFirst)
{
    const std::vector<Simulators::Runtime> runtimes = Simulators::parseRuntimes(runtimeListing);
    // E5 has no size and F6 no path, so both are left out without spoiling the other entries. A1
    // and B2 share one date because 15:30 at +01:00 is 14:30 UTC. C3 and D4 carry no
    // runtimeIdentifier: the name then falls back to "Simulator", followed by the version if there
    // is one.
    const std::vector<Simulators::Runtime> expected {
        { "A1", "iOS 17.2", 7'000'000'000, "/Library/Developer/CoreSimulator/Volumes/iOS_21C62",
            Date { 1'709'649'000 } },
        // Equal sizes: the later name first. The key stands in for a missing identifier; an offset is
        // applied.
        { "B2", "watchOS 10.2", 3'000'000'000, "/volumes/watch", Date { 1'709'649'000 } },
        // Fractional seconds are not the internet date-time form, so no date.
        { "C3", "Simulator 1.0", 3'000'000'000, "/volumes/unnamed", std::nullopt },
        { "D4", "Simulator", 10, "/volumes/bare", std::nullopt },
    };
    EXPECT_EQ(runtimes, expected);
}

TEST(SimulatorRuntimes, UnreadableListingsGiveNothing)
{
    // A value of the wrong type is treated more strictly than a missing one: in the last listing A
    // is well formed, yet the number under B empties the whole result.
    const std::string_view listings[] = {
        "",
        "not json",
        "[]",
        R"({"A": {"sizeBytes": "big", "path": "/p"}})",
        R"({"A": {"sizeBytes": -1, "path": "/p"}})",
        R"({"A": {"sizeBytes": 1.5, "path": "/p"}})",
        R"({"A": {"sizeBytes": 1, "path": "/p", "lastUsedAt": 12}})",
        R"({"A": {"sizeBytes": 1, "path": "/p"}, "B": 7})",
    };
    for (const std::string_view listing : listings)
        EXPECT_TRUE(Simulators::parseRuntimes(listing).empty()) << listing;
    // A null date counts as no date and keeps the entry, unlike the number 12 above.
    EXPECT_EQ(
        Simulators::parseRuntimes(R"({"A": {"sizeBytes": 1, "path": "/p", "lastUsedAt": null}})").size(), 1U);
}

class SimulatorDevices : public testing::Test {
protected:
    SimulatorDevices()
    {
        test::makeFolder(devices);
        // U3 and U4 get folders so that only their availability can rule them out. U5 gets none,
        // which is the case of a device whose folder is gone.
        for (const char* udid : { "U1", "U2", "U3", "U4", "U6" })
            test::makeFolder(devices + "/" + udid);
    }

    // Puts the real devices folder in place of each DEVICES, since the temporary path is known
    // only at run time. The search restarts at the beginning after each replacement, so the loop
    // ends only if that path does not itself contain DEVICES. The lowercase "devices" key is left
    // alone.
    std::string listing(std::string_view devicesJSON) const
    {
        std::string text(devicesJSON);
        for (std::size_t at = text.find("DEVICES"); at != std::string::npos; at = text.find("DEVICES"))
            text.replace(at, 7, devices);
        return text;
    }

    // Must stay declared before the devices member, whose initializer reads this folder's path.
    TemporaryFolder folder;
    std::string devices = Simulators::devicesFolder(folder.path());
};

TEST_F(SimulatorDevices, TakesUnavailableDevicesInsideTheDevicesFolderByName)
{
    const std::string output = listing(R"({"devices": {
      "com.apple.CoreSimulator.SimRuntime.iOS-16-4": [
        {"udid": "U1", "name": "iPhone 14", "isAvailable": false, "dataPath": "DEVICES/U1/data", "state": "Shutdown"},
        {"udid": "U2", "name": "iPad Air", "isAvailable": false},
        {"udid": "U3", "name": "Available", "isAvailable": true, "dataPath": "DEVICES/U3/data"},
        {"udid": "U4", "name": "Not said", "dataPath": "DEVICES/U4/data"},
        {"udid": "U5", "name": "Folder gone", "isAvailable": false}
      ],
      "com.apple.CoreSimulator.SimRuntime.watchOS-9-0": [
        {"udid": "U6", "name": "Apple Watch", "isAvailable": false, "dataPath": "DEVICES/U6/data"},
        {"udid": "U7", "name": "Outside", "isAvailable": false, "dataPath": "/tmp/U7/data"},
        {"udid": "U8", "name": "The folder itself", "isAvailable": false, "dataPath": "DEVICES/data"},
        {"udid": "U9", "name": "Climbing out", "isAvailable": false, "dataPath": "DEVICES/U1/../../../data"}
      ]}})");
    // The device folder is the parent of dataPath, or the udid inside the devices folder when
    // dataPath is absent, as for U2. U4 shows that a missing isAvailable does not count as
    // unavailable. U8's parent is the devices folder itself and U9's path climbs above it, so
    // neither is taken. The order follows the device names, not the runtimes or the listing.
    const std::vector<Simulators::Device> expected {
        { "U6", "Apple Watch", "watchOS 9.0", devices + "/U6" },
        { "U2", "iPad Air", "iOS 16.4", devices + "/U2" },
        { "U1", "iPhone 14", "iOS 16.4", devices + "/U1" },
    };
    EXPECT_EQ(Simulators::parseUnavailableDevices(output, devices), expected);
}

TEST_F(SimulatorDevices, AMissingOrWrongKeyAnywhereGivesNothing)
{
    // In the fifth listing U1 is complete and its folder exists, yet the numeric name of U2
    // discards it too: one malformed device empties the result.
    const std::string_view listings[] = {
        "",
        R"({"runtimes": {}})",
        R"({"devices": {"r": [{"name": "No udid", "isAvailable": false}]}})",
        R"({"devices": {"r": [{"udid": "U1", "isAvailable": false}]}})",
        R"({"devices": {"r": [{"udid": "U1", "name": "A", "isAvailable": false}, {"udid": "U2", "name": 3}]}})",
        R"({"devices": {"r": [{"udid": "U1", "name": "A", "isAvailable": "no"}]}})",
        R"({"devices": {"r": {"udid": "U1", "name": "A", "isAvailable": false}}})",
        R"({"devices": []})",
    };
    for (const std::string_view devicesJSON : listings)
        EXPECT_TRUE(Simulators::parseUnavailableDevices(listing(devicesJSON), devices).empty())
            << devicesJSON;
}

TEST(SimulatorTools, AbsentToolsGiveEmptyListsWithoutError)
{
    TemporaryFolder home;
    // With a device folder in place, the empty device lists below cannot be put down to a missing
    // devices folder.
    test::makeFolder(Simulators::devicesFolder(home.path()) + "/U1");
    // No paths are given here, so the expectations on this object depend on the machine running
    // the test having no developer tools.
    const Simulators system;
    EXPECT_FALSE(system.developerToolsPresent());
    EXPECT_TRUE(system.runtimes().empty());
    EXPECT_TRUE(system.unavailableDevices(home.path()).empty());
    const Simulators missing({ .xcodeSelect = home / "no-xcode-select", .xcrun = home / "no-xcrun" });
    EXPECT_TRUE(missing.runtimes().empty());
    EXPECT_TRUE(missing.unavailableDevices(home.path()).empty());
}

TEST(SimulatorTools, WithoutDeveloperToolsXcrunNeverRuns)
{
    TemporaryFolder tools;
    TemporaryFolder home;
    // Without this folder unavailableDevices would return before asking xcode-select, and the
    // second logged call would be missing.
    test::makeFolder(Simulators::devicesFolder(home.path()));
    test::makeFolder(tools / "Developer");
    // This xcrun would succeed with a readable listing, so an empty runtime list shows that it was
    // not consulted.
    const std::string xcrun = fakeTool(tools, "xcrun", std::string(runtimeListing), 0);
    const std::pair<std::string, int> answers[] = {
        { "", 1 }, // fails
        { "", 0 }, // prints nothing
        { tools / "Developer" + "\n", 0 }, // a folder without simctl or Platforms
        { "\xff\xfe\n", 0 }, // not UTF-8
    };
    for (const auto& [output, status] : answers) {
        ::unlink((tools / "calls").c_str());
        const Simulators simulators(
            { .xcodeSelect = fakeTool(tools, "xcode-select", output, status), .xcrun = xcrun });
        EXPECT_TRUE(simulators.runtimes().empty());
        EXPECT_TRUE(simulators.unavailableDevices(home.path()).empty());
        // One line comes from each query: the answer of xcode-select is not remembered between
        // runtimes and unavailableDevices.
        EXPECT_EQ(test::toolCalls(tools), "xcode-select -p\nxcode-select -p\n") << output;
    }
}

TEST(SimulatorTools, AsksXcrunOnceTheToolsAreThere)
{
    TemporaryFolder tools;
    TemporaryFolder home;
    const std::string devices = Simulators::devicesFolder(home.path());
    test::makeFolder(devices + "/U1");
    test::makeFolder(tools / "Developer/Platforms");
    // The spaces and the newline around the path check that the answer is trimmed before the
    // folder is looked up. Platforms alone, without simctl, is enough for the folder to be
    // accepted.
    const std::string xcodeSelect = fakeTool(tools, "xcode-select", "  " + tools / "Developer" + "\n", 0);

    const Simulators runtimes(
        { .xcodeSelect = xcodeSelect, .xcrun = fakeTool(tools, "xcrun", std::string(runtimeListing), 0) });
    // The expected value comes from the parser itself, so this checks only that the tool's output
    // reaches it intact.
    EXPECT_EQ(runtimes.runtimes(), Simulators::parseRuntimes(runtimeListing));
    EXPECT_EQ(test::toolCalls(tools), "xcode-select -p\nxcrun simctl runtime list -j\n");

    ::unlink((tools / "calls").c_str());
    const std::string deviceListing
        = R"({"devices": {"r.iOS-15-0": [{"udid": "U1", "name": "Old", "isAvailable": false}]}})";
    const Simulators devicesTool(
        { .xcodeSelect = xcodeSelect, .xcrun = fakeTool(tools, "xcrun", deviceListing, 0) });
    // The runtime key "r.iOS-15-0" becomes "iOS 15.0" by the same naming rule, and the folder is
    // built from the udid because the listing has no dataPath.
    EXPECT_EQ(devicesTool.unavailableDevices(home.path()),
        (std::vector<Simulators::Device> { { "U1", "Old", "iOS 15.0", devices + "/U1" } }));
    EXPECT_EQ(test::toolCalls(tools), "xcode-select -p\nxcrun simctl list devices unavailable -j\n");

    // A failing xcrun gives nothing, and no devices folder means no tool runs at all.
    ::unlink((tools / "calls").c_str());
    // The output is the same valid listing as before; exit status 3 alone makes it count for
    // nothing.
    const Simulators failing(
        { .xcodeSelect = xcodeSelect, .xcrun = fakeTool(tools, "xcrun", deviceListing, 3) });
    EXPECT_TRUE(failing.unavailableDevices(home.path()).empty());
    TemporaryFolder otherHome;
    EXPECT_TRUE(failing.unavailableDevices(otherHome.path()).empty());
    // The single pair of calls belongs to the first query; the one for otherHome added no line.
    EXPECT_EQ(test::toolCalls(tools), "xcode-select -p\nxcrun simctl list devices unavailable -j\n");
}

} // namespace
} // namespace spacehound
