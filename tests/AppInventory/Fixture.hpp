#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "AppInventory/AppInventoryService.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// A temporary machine for one test: the machine-wide folders ("/Applications", "/Library/…") under
// `root`, the user's home folder at `home`.
class TemporaryMachine : public testing::Test {
protected:
    TemporaryFolder folder;
    std::string root = folder / "root";
    std::string home = folder / "home";

    // The inventory of this machine, with a safety guard for its home folder.
    AppInventoryService inventory(AppInventoryService::ApplicationLookup isKnownApplication = {},
        const std::vector<std::string>& userProtected = {}) const
    {
        SafetyGuard safety(home, folder / "Spacehound.app", folder / "data", userProtected);
        return AppInventoryService(home, std::move(safety), root, std::move(isKnownApplication));
    }
};

// writeFile, making the missing folders above the file first.
inline void writeFileAt(const std::string& path, std::string_view contents)
{
    makeFolder(path.substr(0, path.rfind('/')));
    writeFile(path, contents);
}

enum class PlistFormat { xml, binary };

// A property list whose root holds `body` (XML elements, "<key>…</key><string>…</string>"), written as XML
// or converted to the binary form with libplist.
inline void writePlist(const std::string& path, std::string_view body, PlistFormat format = PlistFormat::xml,
    std::string_view root = "dict")
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<"
        + std::string(root) + ">" + std::string(body) + "</" + std::string(root) + ">\n</plist>\n";
    if (format == PlistFormat::xml) {
        writeFileAt(path, xml);
        return;
    }
    plist_t parsed = nullptr;
    ::plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &parsed);
    char* binary = nullptr;
    std::uint32_t length = 0;
    ::plist_to_bin(parsed, &binary, &length);
    writeFileAt(path, std::string_view(binary, length));
    std::free(binary);
    ::plist_free(parsed);
}

inline std::string plistString(std::string_view key, std::string_view value)
{
    return "<key>" + std::string(key) + "</key><string>" + std::string(value) + "</string>";
}

// An application bundle with an Info.plist holding `body`.
inline void makeBundle(const std::string& path, std::string_view body, PlistFormat format = PlistFormat::xml)
{
    makeFolder(path + "/Contents/MacOS");
    writePlist(path + "/Contents/Info.plist", body, format);
}

// An unmeasured record of "/Applications/<name>.app", as reading a bundle would give it.
inline InstalledApp appRecord(std::string name, std::optional<std::string> bundleID = std::nullopt)
{
    InstalledApp app;
    app.path = "/Applications/" + name + ".app";
    app.name = std::move(name);
    app.bundleID = std::move(bundleID);
    return app;
}

// A Flatpak application deployed in `installation` as Flatpak lays it out: app/<id>/current leads to the
// branch, whose "active" leads to the deployed commit with its files and exports. Returns the commit's
// folder. `desktop` and `metainfo`, when not empty, are written as the exported desktop entry and the
// metainfo.
inline std::string makeFlatpak(const std::string& installation, const std::string& id,
    std::string_view desktop, std::string_view metainfo = {})
{
    const std::string app = installation + "/app/" + id;
    const std::string commit = app + "/x86_64/stable/0123abcd";
    writeFileAt(commit + "/files/bin/run", std::string(12000, 'f'));
    makeSymlink("0123abcd", app + "/x86_64/stable/active");
    makeSymlink("x86_64/stable", app + "/current");
    if (!desktop.empty())
        writeFileAt(commit + "/export/share/applications/" + id + ".desktop", desktop);
    if (!metainfo.empty())
        writeFileAt(commit + "/files/share/metainfo/" + id + ".metainfo.xml", metainfo);
    return commit;
}

// A Snap package mounted at <root>/snap/<name>, revision 12 current, its package file in
// <root>/var/lib/snapd/snaps. `yaml`, when not empty, is its meta/snap.yaml. Returns the revision's folder.
inline std::string makeSnap(const std::string& root, const std::string& name, std::string_view yaml)
{
    const std::string revision = root + "/snap/" + name + "/12";
    makeFolder(revision + "/meta");
    makeSymlink("12", root + "/snap/" + name + "/current");
    if (!yaml.empty())
        writeFileAt(revision + "/meta/snap.yaml", yaml);
    writeFileAt(root + "/var/lib/snapd/snaps/" + name + "_12.snap", std::string(24000, 's'));
    return revision;
}

inline std::string desktopEntry(std::string_view name, std::string_view more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\n" + std::string(more);
}

} // namespace spacehound::test
