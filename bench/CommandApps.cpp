// spacehound-bench apps [--home DIR] [--root DIR]: lists, measures and matches the installed applications
// as the applications page does, with the orphaned support files and the login items, and prints them as
// one JSON object. `--root` is prefixed to the system's places (/Applications, /var/lib/flatpak, /snap,
// /etc/xdg/autostart …); applications that could not be listed are named on standard error.
#include <cstdio>
#include <string>

#include "AppInventory/AppInventoryService.hpp"
#include "AppInventory/LaunchItems.hpp"
#include "Bench.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::bench {
namespace {

JSON optionalText(const std::optional<std::string>& text)
{
    return text ? JSON(*text) : JSON(nullptr);
}

JSON appsJSON(const std::vector<InstalledApp>& apps)
{
    JSON list = JSON::array();
    for (const InstalledApp& app : apps)
        list.push_back({ { "name", app.name }, { "kind", std::string(rawValue(app.kind)) },
            { "id", optionalText(app.bundleID) }, { "version", optionalText(app.version) },
            { "bytes", app.allocatedSize().value_or(0) }, { "support_bytes", app.leftoverBytes() } });
    return list;
}

JSON orphansJSON(const std::vector<Leftover>& orphans)
{
    JSON list = JSON::array();
    for (const Leftover& orphan : orphans)
        list.push_back({ { "path", orphan.path }, { "bytes", orphan.allocatedSize().value_or(0) } });
    return list;
}

JSON loginItemsJSON(const std::vector<LaunchItem>& items)
{
    JSON list = JSON::array();
    for (const LaunchItem& item : items)
        list.push_back({ { "name", item.label },
            { "scope", item.scope == LaunchItem::Scope::userAgent ? "user" : "system" },
            { "enabled", !item.isDisabled } });
    return list;
}

int apps(const Arguments& arguments)
{
    if (!positional(arguments, { "--home", "--root" }).empty()) {
        std::fprintf(stderr, "usage: spacehound-bench apps [--home DIR] [--root DIR]\n");
        return 2;
    }
    const std::string home = option(arguments, "--home").value_or(Paths::home());
    const std::string root = option(arguments, "--root").value_or("");
    const SafetyGuard safety(
        home, Paths::parent(Paths::realPath("/proc/self/exe").value_or("/")), std::nullopt, {});
    const AppInventoryService inventory(home, safety, root);
    const AppListing listing = inventory.listApps();
    for (const SkippedApp& skipped : listing.skipped)
        std::fprintf(stderr, "left out %s: %s\n", skipped.path.c_str(), skipped.reason.c_str());
    const LeftoverIndex index = inventory.buildLeftoverIndex();
    std::vector<InstalledApp> measured;
    for (const auto& slot : boundedConcurrentMap(
             listing.apps, 6, [&](const InstalledApp& app) { return inventory.measure(app, index); }))
        if (slot)
            measured.push_back(*slot);
    const std::vector<Leftover> orphans = inventory.orphanedLeftovers(measured, index);
    const LaunchItems launchItems(LaunchItems::Locations::forHome(home, root));
    emit({ { "apps", appsJSON(measured) }, { "orphans", orphansJSON(orphans) },
        { "login_items", loginItemsJSON(launchItems.list()) } });
    return 0;
}

const Registration registration({ "apps", "[--home DIR] [--root DIR]", apps });

} // namespace
} // namespace spacehound::bench
