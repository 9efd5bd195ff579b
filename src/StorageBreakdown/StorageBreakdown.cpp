#include "StorageBreakdown/StorageBreakdown.hpp"

#include "FieldGuide/FieldGuide.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {
namespace {

// The bytes the data volume has in use against the rows outside "macos": what no row accounts for, and
// by how much the rows exceed it. At most one of the two is above 0.
void accountForDataVolume(
    StorageReport& report, const std::vector<StorageGroup>& accountedGroups, std::uint64_t inUse)
{
    std::uint64_t accounted = 0;
    for (const StorageGroup& group : accountedGroups)
        accounted = saturatingAdd(accounted, group.total());
    const std::uint64_t common = std::min(accounted, inUse);
    report.unaccounted = inUse - common;
    report.overlap = accounted - common;
}

void setVolumeFigures(
    StorageReport& report, const std::optional<VolumeInfo>& volume, const std::optional<APFSUsage>& apfs)
{
    report.volumeName = std::string(VolumeInfo::unnamed);
    if (volume) {
        report.volumeName = volume->name;
        report.capacity = volume->totalCapacity;
        report.used = volume->usedCapacity();
        report.purgeable = volume->purgeable();
    } else if (apfs) {
        report.capacity = apfs->capacity;
        report.used = apfs->used();
    }
}

} // namespace

StorageBreakdown::StorageBreakdown(std::string home, bool hasFullDiskAccess)
    : StorageBreakdown(std::move(home), hasFullDiskAccess, Sources {})
{
}

StorageBreakdown::StorageBreakdown(std::string home, bool hasFullDiskAccess, Sources sources)
    : m_home(std::move(home))
    , m_hasFullDiskAccess(hasFullDiskAccess)
    , m_sources(std::move(sources))
{
    if (!m_sources.fieldGuideTitle) {
        auto guide = std::make_shared<const FieldGuide>(FieldGuide::standard(m_home));
        m_sources.fieldGuideTitle = [guide](const std::string& path) -> std::optional<std::string> {
            if (const FieldGuideEntry* entry = guide->entry(path))
                return entry->title;
            return std::nullopt;
        };
    }
}

void StorageBreakdown::announce(const Progress& progress, const char* step)
{
    if (progress)
        progress(step);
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

    announce(progress, "Listing simulator runtimes");
    const std::vector<SimulatorRuntime> runtimes = m_sources.runtimes();

    const std::optional<StorageGroup> macos
        = apfs ? macosGroup(apfs->volumes, apfs->dataDevice) : std::nullopt;
    announce(progress, "Measuring Applications");
    const Measurer measurer(tree, m_sources.privateSize, std::move(stop));
    std::vector<StorageGroup> accounted { appsGroup(measurer) };

    report.homeMeasured = tree && tree->node(m_home);
    if (report.homeMeasured) {
        announce(progress, "Adding up your home folder");
        const Measurer::Result home = measurer.measure(m_home, Measurer::Clones::ignored);
        accounted.push_back(yourFilesGroup(home, m_home, m_hasFullDiskAccess));
        accounted.push_back(libraryGroup(home, m_home, m_hasFullDiskAccess));
    }
    accounted.push_back(sharedGroup(measurer, runtimes, progress, m_home));

    if (macos)
        report.groups.push_back(*macos);
    report.groups.insert(report.groups.end(), accounted.begin(), accounted.end());
    if (const auto dataVolume = apfs ? apfs->dataVolume() : std::nullopt; report.homeMeasured && dataVolume)
        accountForDataVolume(report, accounted, dataVolume->bytes);

    report.date = m_sources.clock();
    setVolumeFigures(report, volume, apfs);
    return report;
}

} // namespace spacehound
