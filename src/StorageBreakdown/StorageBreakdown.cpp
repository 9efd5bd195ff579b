/*
 * Runs one measurement of the disk from start to end and turns it into a report. `report` first
 * reads the facts that need no folder scan (volume, APFS figures, snapshots, swap files,
 * runtimes), then makes one Measurer and one PlaceClaims that the group builders share. The claims
 * must hold every group's places before the first group is measured, because a place leaves out
 * what other rows claim inside it. At the end the groups' sum is reckoned against the used bytes,
 * provided the home folder was measured.
 */
#include "StorageBreakdown/StorageBreakdown.hpp"

#include <sys/statvfs.h>

#include "FieldGuide/FieldGuide.hpp"
#include "Platform/UserDirectories.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {
namespace {

// What the rows account for against the bytes in use: what none accounts for, and by how much they exceed
// it. At most one of the two is above 0.
void accountFor(StorageReport& report, std::uint64_t accounted, std::uint64_t inUse)
{
    // Taking the smaller value off both sides keeps the unsigned subtractions from wrapping. With
    // 100 in use, 70 accounted gives 30 unaccounted and no overlap; 120 accounted gives 0 and an
    // overlap of 20.
    const std::uint64_t common = std::min(accounted, inUse);
    report.inUse = inUse;
    report.unaccounted = inUse - common;
    report.overlap = accounted - common;
}

std::uint64_t totalOf(const std::vector<StorageGroup>& groups)
{
    std::uint64_t sum = 0;
    for (const StorageGroup& group : groups)
        sum = saturatingAdd(sum, group.total());
    return sum;
}

void setVolumeFigures(
    StorageReport& report, const std::optional<VolumeInfo>& volume, const std::optional<APFSUsage>& apfs)
{
    // Set first, so that a report without volume facts still carries a name.
    report.volumeName = std::string(VolumeInfo::unnamed);
    if (volume) {
        report.volumeName = volume->name;
        report.capacity = volume->totalCapacity;
        report.used = volume->usedCapacity();
        report.purgeable = volume->purgeable();
    } else if (apfs) {
        // Stands in only when the volume could not be examined; `purgeable` is then left as it
        // was.
        report.capacity = apfs->capacity;
        report.used = apfs->used();
    }
}

} // namespace

StorageBreakdown::Sources StorageBreakdown::sourcesOfThisMachine(const std::string& home)
{
    Sources sources;
    // The environment describes the current user only. For another home folder `dataHome` stays
    // empty and the constructor derives it from that folder.
    if (home == Paths::home())
        sources.dataHome = UserDirectories::dataHome();
    return sources;
}

// `home` is copied, not moved, since the same call also reads it to build the sources and the
// order in which arguments are evaluated is not fixed.
StorageBreakdown::StorageBreakdown(std::string home, bool hasFullDiskAccess)
    : StorageBreakdown(home, hasFullDiskAccess, sourcesOfThisMachine(home))
{
}

StorageBreakdown::StorageBreakdown(std::string home, bool hasFullDiskAccess, Sources sources)
    : m_home(std::move(home))
    , m_hasFullDiskAccess(hasFullDiskAccess)
    , m_sources(std::move(sources))
{
    // Reads `m_home`, as the parameter `home` has already been moved from.
    if (m_sources.dataHome.empty())
        m_sources.dataHome = Paths::appending(".local/share", m_home);
    if (!m_sources.fieldGuide)
        m_sources.fieldGuide = std::make_shared<const FieldGuide>(FieldGuide::standard(m_home));
}

void StorageBreakdown::announce(const Progress& progress, const char* step)
{
    // Calling an empty std::function would throw.
    if (progress)
        progress(step);
}

std::optional<std::uint64_t> StorageBreakdown::defaultReservedBytes(const std::string& path)
{
    struct statvfs figures { };
    // More available than free blocks would make the unsigned subtraction below wrap, so such
    // figures count as unreadable.
    if (::statvfs(path.c_str(), &figures) != 0 || figures.f_bavail > figures.f_bfree)
        return std::nullopt;
    // The counts are in units of `f_frsize`: 1000 free and 800 available blocks of 4096 bytes give
    // 200 × 4096 = 819200. The cast makes the product 64 bits wide.
    return static_cast<std::uint64_t>(figures.f_bfree - figures.f_bavail) * figures.f_frsize;
}

std::vector<std::string> StorageBreakdown::swapFiles() const
{
    std::vector<std::string> files;
    if (const auto areas = Platform::SwapTable::read(m_sources.swapTable)) {
        for (const Platform::SwapArea& area : *areas) {
            if (area.kind == Platform::SwapArea::Kind::file)
                files.push_back(area.path);
        }
    }
    return files;
}

std::string StorageBreakdown::userApplications() const
{
    return Paths::appending("Applications", m_home);
}

std::string StorageBreakdown::userFlatpak() const
{
    return Paths::appending("flatpak", m_sources.dataHome);
}

std::string StorageBreakdown::trash() const
{
    return Paths::appending("Trash", m_sources.dataHome);
}

std::string StorageBreakdown::guideTitle(const std::string& path) const
{
    const FieldGuideEntry* entry = m_sources.fieldGuide->entry(path);
    return entry ? entry->title : std::string();
}

PlaceClaims StorageBreakdown::claimsFor(
    const std::vector<std::string>& swapFiles, const Measurer::Result* home) const
{
    PlaceClaims claims;
    std::vector<std::vector<std::string>> groups { systemPlaces(swapFiles), appPlaces() };
    // Without a measured home folder no home rows are built, so claiming its places would take
    // bytes out of other rows that no row shows.
    if (home) {
        groups.push_back({ m_home });
        groups.push_back(homePlaces(*home));
    }
    groups.push_back(sharedPlaces(m_home));
    for (std::vector<std::string>& places : groups) {
        for (std::string& place : places)
            claims.add(std::move(place));
    }
    return claims;
}

StorageReport StorageBreakdown::report(
    const std::shared_ptr<const ScanTree>& tree, const Progress& progress, std::stop_token stop) const
{
    StorageReport report;
    report.hasFullDiskAccess = m_hasFullDiskAccess;
    const std::optional<VolumeInfo> volume = m_sources.volumeForPath("/");
    announce(progress, "Reading how the disk is divided");
    const std::optional<APFSUsage> apfs = APFSUsage::read(m_sources.diskutil);
    report.snapshots = LocalSnapshots::list(m_sources.tmutil);
    const std::vector<std::string> swap = swapFiles();

    announce(progress, "Listing simulator runtimes");
    const std::vector<SimulatorRuntime> runtimes = m_sources.runtimes();

    Measurer measurer(tree, m_sources.privateSize, std::move(stop), m_sources.mountTable);
    // A tree alone is not enough: the scan may have covered another folder, so the home folder
    // must be found in it.
    report.homeMeasured = tree && tree->node(m_home);
    // Read from the user's tree, so no scan: the claims need the home folder's hidden folders.
    const std::optional<Measurer::Result> home = report.homeMeasured
        ? std::optional(measurer.measure(m_home, Measurer::Clones::ignored))
        : std::nullopt;
    PlaceClaims claims = claimsFor(swap, home ? &*home : nullptr);

    std::optional<StorageGroup> system;
    if (apfs) {
        system = macosGroup(apfs->volumes, apfs->dataDevice);
    } else {
        announce(progress, "Measuring the system");
        system = systemGroup(measurer, claims, swap);
    }
    announce(progress, "Measuring Applications");
    std::vector<StorageGroup> accounted;
    // The accounted groups are kept apart from the system group, because on APFS only their total
    // is compared with the data volume.
    if (std::optional<StorageGroup> apps = appsGroup(measurer, claims))
        accounted.push_back(std::move(*apps));
    if (home) {
        announce(progress, "Adding up your home folder");
        accounted.push_back(yourFilesGroup(*home, m_home, m_hasFullDiskAccess, claims));
        accounted.push_back(libraryGroup(*home, m_home, m_hasFullDiskAccess, claims));
    }
    // Comes after the other groups: it may add the large rows' places to `claims`, and the groups
    // above were measured without them.
    accounted.push_back(sharedGroup(measurer, claims, runtimes, progress, m_home));

    if (system)
        report.groups.push_back(*system);
    // Copied rather than moved, as `totalOf` still reads `accounted` below.
    report.groups.insert(report.groups.end(), accounted.begin(), accounted.end());
    if (apfs) {
        // APFS keeps the system on volumes of its own: only the rest is reckoned against the data volume.
        if (const auto dataVolume = apfs->dataVolume(); report.homeMeasured && dataVolume)
            accountFor(report, totalOf(accounted), dataVolume->bytes);
    } else if (report.homeMeasured && volume) {
        // Reckoned against the used figure the headline shows, so that the rows and the rest add up to it.
        // That figure holds the file system's reserve, which no folder does: the rest names it.
        accountFor(report, report.accountedOnVolume(), volume->usedCapacity());
        // `accountFor` has just set `unaccounted`, so it can be dereferenced. The reserve is a
        // share of that rest and is capped by it: a reserve of 5 GB with 3 GB unaccounted is
        // reported as 3 GB.
        report.reserved = std::min(m_sources.reservedBytes("/").value_or(0), *report.unaccounted);
    }

    report.date = m_sources.clock();
    setVolumeFigures(report, volume, apfs);
    return report;
}

} // namespace spacehound
