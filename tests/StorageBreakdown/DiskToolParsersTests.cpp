/*
 * Feeds fixed tool output to APFSUsage::parse and LocalSnapshots::parse and checks the values they
 * return, so no disk tool runs here. Usage needs two property lists that fit together: the info
 * names a container and perhaps a volume, and the list holds that container's sizes and volumes.
 * The small builders keep the container at disk3, so a case varies one thing at a time. Snapshot
 * stamps carry no time zone, so the tests that check dates first pin TZ with an object that must
 * outlive the parse.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "DiskToolOutputs.hpp"
#include "StorageBreakdown/APFSUsage.hpp"
#include "StorageBreakdown/LocalSnapshots.hpp"

namespace spacehound {
namespace {

using test::apfsList;
using test::dataVolumeInfo;
using test::propertyList;

// Keeps the order of the volumes, so comparing the result checks both which entries were kept and
// that list order survived parsing.
std::vector<std::string> devices(const APFSUsage& usage)
{
    std::vector<std::string> result;
    for (const APFSUsage::Volume& volume : usage.volumes)
        result.push_back(volume.device);
    return result;
}

// The same property list in the binary form.
std::string binaryForm(std::string_view xml)
{
    // Stays null if the XML cannot be read, so the fixtures passed here have to be well formed.
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // The length is passed because the binary form can hold zero bytes, at which a plain C string
    // would end. The string owns a copy, so the buffer and the tree can be released before
    // returning.
    std::string binary(bytes, length);
    std::free(bytes);
    plist_free(root);
    return binary;
}

// The last argument is a whole XML element rather than a number, which lets a case give the size
// the wrong type, such as a string or a real.
std::string volumeEntry(
    std::string_view device, std::string_view role, std::string_view inUse = "<integer>1</integer>")
{
    return "<dict><key>DeviceIdentifier</key><string>" + std::string(device)
        + "</string><key>Roles</key><array><string>" + std::string(role)
        + "</string></array><key>CapacityInUse</key>" + std::string(inUse) + "</dict>";
}

// The argument is the raw key and array placed inside the container's dictionary. Passing ""
// therefore yields a container with no Volumes key at all, not one with an empty list. Capacity is
// 1000 and free space 400.
std::string listWithVolumes(std::string_view volumes)
{
    return propertyList(
        "<key>Containers</key><array><dict><key>ContainerReference</key><string>disk3</string>"
        "<key>CapacityCeiling</key><integer>1000</integer><key>CapacityFree</key><integer>400</integer>"
        + std::string(volumes) + "</dict></array>");
}

// The container matches the one in listWithVolumes, so parsing gets past the container lookup and
// only the device decides the outcome.
std::string infoFor(std::string_view device)
{
    return propertyList(
        "<key>APFSContainerReference</key><string>disk3</string><key>DeviceIdentifier</key><string>"
        + std::string(device) + "</string>");
}

TEST(APFSUsageParse, ReadsTheStartupContainerOfTheTool)
{
    // Both encodings go through the same expectations, and the parser is not told which one it
    // gets.
    for (const bool binary : { false, true }) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        const auto usage = binary ? APFSUsage::parse(binaryForm(dataVolumeInfo), binaryForm(apfsList))
                                  : APFSUsage::parse(dataVolumeInfo, apfsList);
        ASSERT_TRUE(usage);
        EXPECT_EQ(usage->capacity, 494384795648u);
        EXPECT_EQ(usage->free, 180000000000u);
        // Used space comes from the container, 494384795648 − 180000000000 = 314384795648, and not
        // from adding up the volumes.
        EXPECT_EQ(usage->used(), 494384795648u - 180000000000u);
        EXPECT_EQ(devices(*usage),
            (std::vector<std::string> { "disk3s1", "disk3s5", "disk3s2", "disk3s3", "disk3s4", "disk3s6" }));
        EXPECT_EQ(
            usage->volumes[0], (APFSUsage::Volume { "Macintosh HD", { "System" }, "disk3s1", 11200000000u }));
        EXPECT_EQ(usage->dataDevice, "disk3s5");
        // Asserted because the next line dereferences it; dataDevice holds only an identifier,
        // while dataVolume() has to find the matching entry.
        ASSERT_TRUE(usage->dataVolume());
        EXPECT_EQ(usage->dataVolume()->bytes, 280000000000u);
    }
}

TEST(APFSUsageParse, ChoosesTheDataDevice)
{
    // Two volumes have the Data role so that "the named one" and "the first one" give different
    // answers: with disk3s7 in the info the result is disk3s7, although disk3s5 comes earlier in
    // the list.
    const std::string twoDataVolumes
        = volumeEntry("disk3s1", "System") + volumeEntry("disk3s5", "Data") + volumeEntry("disk3s7", "Data");
    const std::string list = listWithVolumes("<key>Volumes</key><array>" + twoDataVolumes + "</array>");
    struct Case {
        const char* infoDevice;
        const char* dataDevice;
    };
    // The info's own volume wins when it is a data volume; else the first data volume in list order (the
    // info of "/" names the system volume).
    for (const Case& each : { Case { "disk3s7", "disk3s7" }, Case { "disk3s5", "disk3s5" },
             Case { "disk3s1", "disk3s5" }, Case { "disk9s9", "disk3s5" } }) {
        SCOPED_TRACE(each.infoDevice);
        const auto usage = APFSUsage::parse(infoFor(each.infoDevice), list);
        ASSERT_TRUE(usage);
        EXPECT_EQ(usage->dataDevice, each.dataDevice);
    }

    // Lacking a data volume is not a parse failure: the usage is still returned, and both the
    // device and the volume are empty.
    const auto withoutData = APFSUsage::parse(infoFor("disk3s1"),
        listWithVolumes("<key>Volumes</key><array>" + volumeEntry("disk3s1", "System") + "</array>"));
    ASSERT_TRUE(withoutData);
    EXPECT_EQ(withoutData->dataDevice, std::nullopt);
    EXPECT_EQ(withoutData->dataVolume(), std::nullopt);
}

TEST(APFSUsageParse, AContainerWithoutVolumesHasNoneAndNoDataDevice)
{
    // The info names disk3s5 here, but the list has no such volume, so that name must not be taken
    // over as the data device.
    const auto usage = APFSUsage::parse(dataVolumeInfo, listWithVolumes(""));
    ASSERT_TRUE(usage);
    EXPECT_TRUE(usage->volumes.empty());
    EXPECT_EQ(usage->dataDevice, std::nullopt);
    EXPECT_EQ(usage->capacity, 1000u);
    EXPECT_EQ(usage->free, 400u);
}

TEST(APFSUsageParse, ReadsEachVolumeEntryOnItsOwn)
{
    // Each of the six entries has its own oddity, and a bad field must cost only that field. The
    // one exception is the entry without a device, which is dropped because nothing identifies it,
    // leaving five. The real 2048.75 loses its fraction and becomes 2048.
    const std::string volumes = volumeEntry("disk3s1", "System", "<string>11200000000</string>")
        + volumeEntry("disk3s2", "Preboot", "<integer>-5</integer>")
        + volumeEntry("disk3s3", "Recovery", "<real>2048.75</real>")
        + "<dict><key>Name</key><string>No device</string></dict>"
        + "<dict><key>DeviceIdentifier</key><string>disk3s8</string>"
          "<key>Roles</key><string>Data</string></dict>"
        + "<dict><key>DeviceIdentifier</key><string>disk3s9</string><key>Name</key><string>Named</string>"
          "<key>Roles</key><array><string>Data</string><integer>4</integer></array></dict>";
    const auto usage = APFSUsage::parse(
        infoFor("disk3s1"), listWithVolumes("<key>Volumes</key><array>" + volumes + "</array>"));
    ASSERT_TRUE(usage);
    // Has to stop the test on a mismatch, since the checks below address volumes by position.
    ASSERT_EQ(devices(*usage),
        (std::vector<std::string> { "disk3s1", "disk3s2", "disk3s3", "disk3s8", "disk3s9" }));
    EXPECT_EQ(usage->volumes[0].bytes, 0u); // in use given as text
    EXPECT_EQ(usage->volumes[1].bytes, 0u); // negative
    EXPECT_EQ(usage->volumes[2].bytes, 2048u);
    EXPECT_EQ(usage->volumes[3].name, "disk3s8"); // no name: its device
    EXPECT_TRUE(usage->volumes[3].roles.empty()); // roles not a list
    EXPECT_TRUE(usage->volumes[4].roles.empty()); // a list holding something other than text
    // disk3s8 and disk3s9 both mention Data, but their roles were discarded as malformed, so
    // neither qualifies as the data volume.
    EXPECT_EQ(usage->dataDevice, std::nullopt);
}

TEST(APFSUsageParse, OutputsThatAreNotTheToolsGiveNoUsage)
{
    const std::string list(apfsList);
    const std::string info(dataVolumeInfo);
    struct Case {
        const char* name;
        std::string info;
        std::string list;
    };
    // Each case spoils one of the two outputs and keeps the other good, so a missing result can be
    // put down to the spoiled one. The container reference must be text and match exactly: DISK3
    // does not find disk3.
    const Case cases[] = {
        { "empty info", "", list },
        { "empty list", info, "" },
        { "info cut short", info.substr(0, info.size() / 2), list },
        { "list cut short", info, list.substr(0, list.size() / 2) },
        { "not a property list", "{\"APFSContainerReference\": \"disk3\"}", list },
        { "binary cut short", binaryForm(info).substr(0, 40), list },
        { "info is an array", R"(<plist version="1.0"><array><string>disk3</string></array></plist>)", list },
        { "no container reference", propertyList("<key>DeviceIdentifier</key><string>disk3s5</string>"),
            list },
        { "container reference as a number",
            propertyList("<key>APFSContainerReference</key><integer>3</integer>"), list },
        { "no containers", info, propertyList("") },
        { "containers not a list", info, propertyList("<key>Containers</key><dict></dict>") },
        { "containers holding text", info,
            propertyList("<key>Containers</key><array><string>disk3</string></array>") },
        { "no matching container", propertyList("<key>APFSContainerReference</key><string>disk4</string>"),
            list },
        { "reference differs in case",
            propertyList("<key>APFSContainerReference</key><string>DISK3</string>"), list },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(APFSUsage::parse(each.info, each.list), std::nullopt);
    }
}

// Sets TZ for the life of the object.
class TimeZone {
public:
    // Changes the environment of the whole process, so code running at the same time in another
    // thread would see the new zone too.
    explicit TimeZone(const char* zone)
    {
        // The value is copied because the setenv call below may invalidate the pointer that getenv
        // returned.
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed again rather than set to "". The tzset call after it makes the
        // library pick up the restored value.
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set before.
    std::optional<std::string> m_previous;
};

TEST(LocalSnapshotsParse, KeepsSnapshotLinesTrimmedWithTheirLocalDates)
{
    // A named object, so that the zone lasts until the end of the test; an unnamed temporary would
    // restore TZ before the parse.
    const TimeZone zone("America/New_York");
    const auto snapshots = LocalSnapshots::parse(test::snapshotList);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].name, "com.apple.TimeMachine.2024-03-05-101530.local");
    // 10:15:30 in New York on 5 March 2024 (EST, UTC−5) is 15:15:30 UTC.
    EXPECT_EQ(snapshots[0].date, Date { 1709651730 });
    EXPECT_EQ(snapshots[1].name, "com.apple.TimeMachine.2024-03-06-090000.local");
    // 09:00:00 in New York is 14:00:00 UTC, 81870 seconds after the first snapshot.
    EXPECT_EQ(snapshots[1].date, Date { 1709733600 });
}

TEST(LocalSnapshotsParse, SplitsOnEveryLineBreakAndTrimsUnicodeBlanks)
{
    const TimeZone zone("UTC");
    // The literal is broken after some escapes because a hex escape takes in every hex digit that
    // follows, and the "c" of "com" is one. CR, CRLF, U+0085, U+2028, U+2029, vertical tab and
    // form feed all end a line, while the no-break and ideographic spaces before com.apple.c are
    // trimmed. The prefix must open the trimmed line in lower case, which drops "Com.apple.upper"
    // and "x com.apple.later" but keeps a bare "com.apple.".
    const std::string text = "Snapshots for disk /:\r\n\tcom.apple.a.2024-01-01-000000\rcom.apple.b\xC2\x85"
                             "\xC2\xA0\xE3\x80\x80"
                             "com.apple.c \xE2\x80\xA8"
                             "com.apple.d\xE2\x80\xA9"
                             "com.apple.e\vcom.apple.f\f\n\n"
                             "Com.apple.upper\n x com.apple.later\ncom.apple.";
    std::vector<std::string> names;
    for (const auto& snapshot : LocalSnapshots::parse(text))
        names.push_back(snapshot.name);
    EXPECT_EQ(names,
        (std::vector<std::string> { "com.apple.a.2024-01-01-000000", "com.apple.b", "com.apple.c",
            "com.apple.d", "com.apple.e", "com.apple.f", "com.apple." }));
}

TEST(LocalSnapshotsParse, ReadsTheFirstStampOrNone)
{
    // With UTC the expected seconds are those of the stamp itself: 2024-02-29 23:59:59 is
    // 1709251199, one second before March begins.
    const TimeZone zone("UTC");
    struct Case {
        const char* name;
        std::optional<Date> date;
    };
    const Case cases[] = {
        { "com.apple.TimeMachine.local", std::nullopt },
        { "com.apple.os.update-ABCDEF0123456789", std::nullopt },
        { "com.apple.x.2024-02-29-235959", Date { 1709251199 } },
        { "com.apple.x.2023-02-29-120000", std::nullopt }, // no 29 February in 2023
        { "com.apple.x.2024-13-01-120000", std::nullopt }, // no month 13
        { "com.apple.x.2024-01-01-246000", std::nullopt }, // no hour 24
        { "com.apple.x.2024-01-01-12000", std::nullopt }, // five digits of time
        { "com.apple.x.12024-01-01-120000.2",
            Date { 1704110400 } }, // the first four digits before the hyphen
        { "com.apple.x.2024-13-01-120000.2024-01-01-120000", std::nullopt }, // the first stamp decides
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto snapshots = LocalSnapshots::parse(each.name);
        // An unusable stamp costs only the date; the snapshot itself is still listed.
        ASSERT_EQ(snapshots.size(), 1u);
        EXPECT_EQ(snapshots[0].date, each.date);
    }
}

TEST(LocalSnapshotsParse, TextWithoutSnapshotsGivesNone)
{
    // Covers an empty view with a null data pointer, line breaks alone, a message without the
    // prefix, and bytes that are not valid UTF-8.
    for (const std::string_view text : { std::string_view {}, std::string_view { "\n\r\n" },
             std::string_view { "No snapshots found\n" }, std::string_view { "\xFF\xFE" } })
        EXPECT_TRUE(LocalSnapshots::parse(text).empty());
}

} // namespace
} // namespace spacehound
