/*
 * Holds fixed tool outputs as text, so parsers can be tested without a Mac or its disks. The first
 * two belong together: the volume info names container disk3 and volume disk3s5, and both appear
 * in the container list, where disk3 comes second so that taking the first container gives a wrong
 * answer. The volume's name differs between them ("Data" and "Macintosh HD - Data"), so only the
 * identifier links them. In disk3 the volumes add up to 303498000000 bytes, while ceiling minus
 * free gives 314384795648, so the parts do not fill the used space. Keep these relations when
 * editing a number.
 */
#pragma once

#include <string>
#include <string_view>

// Outputs of the system's disk tools, cut down to the keys around the ones the readers use, for the
// parsers' tests.
namespace spacehound::test {

// `diskutil info -plist /System/Volumes/Data`
inline constexpr std::string_view dataVolumeInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>APFSContainerReference</key>
	<string>disk3</string>
	<key>APFSPhysicalStores</key>
	<array>
		<dict>
			<key>APFSPhysicalStore</key>
			<string>disk0s2</string>
		</dict>
	</array>
	<key>APFSVolumeGroupID</key>
	<string>6E2B3F1A-7C1D-4C4B-9A51-0F4E2D7A9B11</string>
	<key>DeviceIdentifier</key>
	<string>disk3s5</string>
	<key>FilesystemType</key>
	<string>apfs</string>
	<key>MountPoint</key>
	<string>/System/Volumes/Data</string>
	<key>VolumeName</key>
	<string>Data</string>
</dict>
</plist>
)";

// `diskutil apfs list -plist`: a recovery container first, then the startup container with a system
// volume, its data volume, three startup volumes (Preboot, Recovery, Update) and a swap volume.
inline constexpr std::string_view apfsList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Containers</key>
	<array>
		<dict>
			<key>CapacityCeiling</key>
			<integer>524288000</integer>
			<key>CapacityFree</key>
			<integer>502000000</integer>
			<key>ContainerReference</key>
			<string>disk1</string>
			<key>Volumes</key>
			<array>
				<dict>
					<key>CapacityInUse</key>
					<integer>6000000</integer>
					<key>DeviceIdentifier</key>
					<string>disk1s1</string>
					<key>Name</key>
					<string>iSCPreboot</string>
					<key>Roles</key>
					<array>
						<string>Preboot</string>
					</array>
				</dict>
			</array>
		</dict>
		<dict>
			<key>APFSContainerUUID</key>
			<string>1D3A6F0B-5E52-4C6A-8E0A-3B1F9C2D4E77</string>
			<key>CapacityCeiling</key>
			<integer>494384795648</integer>
			<key>CapacityFree</key>
			<integer>180000000000</integer>
			<key>ContainerReference</key>
			<string>disk3</string>
			<key>DesignatedPhysicalStore</key>
			<string>disk0s2</string>
			<key>Fusion</key>
			<false/>
			<key>Volumes</key>
			<array>
				<dict>
					<key>CapacityInUse</key>
					<integer>11200000000</integer>
					<key>CapacityQuota</key>
					<integer>0</integer>
					<key>DeviceIdentifier</key>
					<string>disk3s1</string>
					<key>Encryption</key>
					<false/>
					<key>Name</key>
					<string>Macintosh HD</string>
					<key>Roles</key>
					<array>
						<string>System</string>
					</array>
				</dict>
				<dict>
					<key>CapacityInUse</key>
					<integer>280000000000</integer>
					<key>DeviceIdentifier</key>
					<string>disk3s5</string>
					<key>Name</key>
					<string>Macintosh HD - Data</string>
					<key>Roles</key>
					<array>
						<string>Data</string>
					</array>
				</dict>
				<dict>
					<key>CapacityInUse</key>
					<integer>7000000000</integer>
					<key>DeviceIdentifier</key>
					<string>disk3s2</string>
					<key>Name</key>
					<string>Preboot</string>
					<key>Roles</key>
					<array>
						<string>Preboot</string>
					</array>
				</dict>
				<dict>
					<key>CapacityInUse</key>
					<integer>1000000000</integer>
					<key>DeviceIdentifier</key>
					<string>disk3s3</string>
					<key>Name</key>
					<string>Recovery</string>
					<key>Roles</key>
					<array>
						<string>Recovery</string>
					</array>
				</dict>
				<dict>
					<key>CapacityInUse</key>
					<integer>3000000</integer>
					<key>DeviceIdentifier</key>
					<string>disk3s4</string>
					<key>Name</key>
					<string>Update</string>
					<key>Roles</key>
					<array>
						<string>Update</string>
					</array>
				</dict>
				<dict>
					<key>CapacityInUse</key>
					<integer>4295000000</integer>
					<key>DeviceIdentifier</key>
					<string>disk3s6</string>
					<key>Name</key>
					<string>VM</string>
					<key>Roles</key>
					<array>
						<string>VM</string>
					</array>
				</dict>
			</array>
		</dict>
	</array>
</dict>
</plist>
)";

// `tmutil listlocalsnapshots /`: a heading and two snapshots, indented.
inline constexpr std::string_view snapshotList = "Snapshots for disk /:\n"
                                                 "  com.apple.TimeMachine.2024-03-05-101530.local\n"
                                                 "  com.apple.TimeMachine.2024-03-06-090000.local\n";

// A property list text around the given dictionary body.
inline std::string propertyList(std::string_view dictionaryBody)
{
    // The body is pasted in as it is, between the opening and closing of the outer dictionary. It
    // therefore has to be well-formed itself: keys each followed by a value element, with
    // ampersands and less-than signs already escaped. An empty body gives an empty dictionary, and
    // an incomplete one gives broken XML, which is handy for testing refusals. The result is a
    // string of its own and doesn't depend on the body's storage afterwards. Unlike the samples
    // above, it has no document type line. The first piece is made a std::string because two
    // character literals or views can't be joined with a plus.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)")
        + std::string(dictionaryBody) + "</dict></plist>";
}

} // namespace spacehound::test
