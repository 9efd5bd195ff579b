#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "CleanupRules/CleanupRule.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "TrashService/TrashService.hpp"

namespace spacehound {

// Where the app model keeps and finds things; the defaults are the program's own, tests point them at
// fixtures. Apart from the app model's header, so that what only reads the models builds without the
// headers these name.
struct AppModel::Options {
    std::string dataFolder; // StorageLocation::applicationSupport() when empty
    QString settingsFile; // AppSettings::standardFilePath() when empty
    std::vector<CleanupRule> rules; // the rule book when empty
    TrashService::OpenFiles openFiles; // a snapshot of /proc when empty
    std::optional<std::string> appBundlePath; // the running program's file when absent
    DuplicatesModel::Options duplicates; // the duplicate finder's own search when left empty
    // Prefixed to the system's application places ("/Applications", "/var/lib/flatpak", "/snap" …) by
    // the applications page and its usage readings; empty on a real system.
    std::string applicationsRoot;
    // Where the startup disk's breakdown reads its facts; this machine's when absent.
    std::optional<StorageBreakdown::Sources> breakdownSources;
    LastingSpaceModel::Options lasting; // the system clock and a wake-up alarm by default
    // The folder whose volume is the startup disk: "/" on a real system.
    std::string startupDiskFolder = "/";
    // Where the facts of volumes are read (the mount table, the disks and their labels): this machine's
    // by default.
    VolumeSources volumes;
};

} // namespace spacehound
