/*
 * Keeps each snapshot in a compressed file of its own, beside an index of summaries, and keeps the
 * two in step. Operations that return or change index rows take the mutex and then call
 * rebuildIfDamaged, so a damaged index is refilled from the snapshot files before its rows are
 * used. Saving writes the file before the row, and discarding removes the row before the file, so
 * stopping between the steps leaves a file without a row rather than a row without a file. Index
 * changes are lambdas that may run again after a failed write, so they own what they capture.
 */
#include "Persistence/SnapshotStore.hpp"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <utility>

#include "Platform/FolderAccess.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound {

// The order of the members matters: m_index is built from m_directory, because the parameter has
// been moved from by then, and m_clock takes its copy before the clock is moved into the index.
SnapshotStore::SnapshotStore(std::string directory, FreedesktopTrash trash, Clock clock)
    : m_directory(std::move(directory))
    , m_trash(std::move(trash))
    , m_clock(clock)
    , m_index(Paths::appending(indexName, m_directory), std::move(clock))
{
}

std::string SnapshotStore::snapshotPath(const UUID& id) const
{
    return Paths::appending(id.uuidString() + ".json.lzfse", m_directory);
}

namespace {

// The summaries of the snapshot files in the folder open as `folder` (named "ID.json.lzfse", holding that
// id), newest first, and how many such files could not be read.
std::pair<std::vector<SnapshotSummary>, std::size_t> summariesOfFiles(int folder, const std::string& path)
{
    constexpr std::string_view suffix = ".json.lzfse";
    std::vector<std::pair<UUID, std::string>> files;
    (void)BulkDirectoryReader().forEachName(folder, [&](std::string_view name, unsigned char type) {
        // Some file systems report no entry type, so unknown ones are let through and the read
        // below decides.
        if ((type != DT_REG && type != DT_UNKNOWN) || !name.ends_with(suffix))
            return;
        // The index file ends in the same suffix, but "index" is no UUID, so it is passed over
        // here and not counted as unreadable.
        if (const std::optional<UUID> id = UUID::fromString(name.substr(0, name.size() - suffix.size())))
            files.emplace_back(*id, Paths::appending(std::string(name), path));
    });
    std::vector<SnapshotSummary> summaries;
    std::size_t unreadable = 0;
    for (const auto& [id, file] : files) {
        const Result<ScanSnapshot> snapshot = CompressedJSON::read<ScanSnapshot>(file);
        // Files are later found by id through their name, so one that holds another id would give
        // a row leading to the wrong file; it counts as unreadable.
        if (snapshot && snapshot->summary.id == id)
            summaries.push_back(snapshot->summary);
        else
            ++unreadable;
    }
    std::stable_sort(summaries.begin(), summaries.end(),
        [](const SnapshotSummary& a, const SnapshotSummary& b) { return a.date > b.date; });
    return { std::move(summaries), unreadable };
}

} // namespace

std::vector<SnapshotSummary> SnapshotStore::list()
{
    const std::lock_guard lock(m_mutex);
    rebuildIfDamaged();
    return m_index.records();
}

// The caller must hold m_mutex. The records are asked for first because damage is known only once
// the file has been read.
void SnapshotStore::rebuildIfDamaged()
{
    (void)m_index.records();
    if (!m_index.isDamaged())
        return;
    const UniqueFd folder(
        retryOnInterrupt([&] { return ::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    // A folder that cannot be opened gives no rows and counts nothing as unreadable.
    auto [found, unreadable] = folder ? summariesOfFiles(folder.get(), m_directory)
                                      : std::pair<std::vector<SnapshotSummary>, std::size_t> {};
    // The count is taken before the lambda below moves the rows away.
    RebuiltIndex rebuilt { found.size(), unreadable, std::nullopt };
    // The damaged index is kept aside by this write; should the write fail, the rows found stay listed in
    // memory and the next change writes them.
    (void)m_index.update([found = std::move(found)](std::vector<SnapshotSummary>& rows) {
        // Copied, not moved, because this change is applied again after a reload if its write
        // fails.
        rows = found;
        return true;
    });
    // Read after the update, since it is the save inside it that sets the damaged file aside.
    rebuilt.setAside = m_index.setAside();
    m_rebuilt = std::move(rebuilt);
}

std::optional<SnapshotStore::RebuiltIndex> SnapshotStore::rebuiltIndex()
{
    const std::lock_guard lock(m_mutex);
    rebuildIfDamaged();
    return m_rebuilt;
}

std::optional<Error> SnapshotStore::unusable()
{
    const std::lock_guard lock(m_mutex);
    (void)m_index.records();
    return m_index.unusable();
}

Result<SnapshotSummary> SnapshotStore::save(const ScanSnapshot& snapshot)
{
    const std::lock_guard lock(m_mutex);
    rebuildIfDamaged();
    // If this write fails, no row is added, so the index does not name a file that was not
    // written.
    if (auto written = CompressedJSON::write(snapshot, snapshotPath(snapshot.summary.id)); !written)
        return failure(written.error());
    const auto added = m_index.update([summary = snapshot.summary](std::vector<SnapshotSummary>& summaries) {
        // Inserting at the front and sorting stably puts the new row before others of its date:
        // saving date 20 into 30, 20, 10 gives 30, new 20, old 20, 10.
        summaries.insert(summaries.begin(), summary);
        std::stable_sort(summaries.begin(), summaries.end(),
            [](const SnapshotSummary& a, const SnapshotSummary& b) { return a.date > b.date; });
        return true;
    });
    if (!added)
        return failure(added.error());
    return snapshot.summary;
}

Result<ScanSnapshot> SnapshotStore::load(const UUID& id)
{
    const std::lock_guard lock(m_mutex);
    return CompressedJSON::read<ScanSnapshot>(snapshotPath(id));
}

Result<void> SnapshotStore::discard(const UUID& id)
{
    const std::lock_guard lock(m_mutex);
    rebuildIfDamaged();
    const auto removed = m_index.update([id](std::vector<SnapshotSummary>& summaries) {
        std::erase_if(summaries, [&](const SnapshotSummary& summary) { return summary.id == id; });
        return true; // written also when no row had the id
    });
    // When the index cannot be written, the snapshot's file stays where it is.
    if (!removed)
        return removed;
    // A file that is already gone counts as success, so a discard can be repeated.
    if (!ItemInspector::exists(snapshotPath(id)))
        return {};
    return moveToTrash(id);
}

// The caller holds m_mutex and has already removed the index row.
Result<void> SnapshotStore::moveToTrash(const UUID& id) const
{
    const std::string path = snapshotPath(id);
    // The trash acts relative to the opened folder, which it wants reached without links on the way.
    const std::optional<std::string> folder = Paths::realPath(m_directory);
    if (!folder)
        return failure(Error::fromErrno(ENOENT, m_directory, "Cannot find the snapshot folder"));
    const Result<UniqueFd> opened = FolderAccess::openFolderNoFollow(*folder);
    if (!opened)
        return failure(opened.error());
    const auto moved = m_trash.moveToTrash(opened->get(), *folder, Paths::lastComponent(path), m_clock());
    if (!moved) {
        Error error = moved.error();
        const std::string what = "Cannot move the snapshot to the Trash";
        // The cause follows the general message when there is one, and the path becomes that of
        // the snapshot the caller asked about.
        error.detail = error.detail.empty() ? what : what + ": " + error.detail;
        error.path = path;
        return failure(std::move(error));
    }
    return {};
}

Result<void> SnapshotStore::relabel(const UUID& id, std::optional<std::string> label)
{
    const std::lock_guard lock(m_mutex);
    rebuildIfDamaged();
    return m_index.update([id, label = std::move(label)](std::vector<SnapshotSummary>& summaries) {
        const auto row = std::find_if(summaries.begin(), summaries.end(),
            [&](const SnapshotSummary& summary) { return summary.id == id; });
        // With no such row, returning false makes the update skip the write and report success.
        if (row == summaries.end())
            return false;
        row->label = label;
        return true;
    });
}

std::vector<SnapshotSummary> SnapshotStore::history(const std::string& rootPath)
{
    const std::lock_guard lock(m_mutex);
    rebuildIfDamaged();
    // This refers to the index's own list, which a later reload replaces, so the matching rows are
    // copied while the mutex is held.
    const auto& summaries = m_index.records();
    std::vector<SnapshotSummary> rows;
    std::copy_if(summaries.begin(), summaries.end(), std::back_inserter(rows),
        [&](const SnapshotSummary& summary) { return summary.rootPath == rootPath; });
    // A stable sort, not a reversal of the newest-first index: rows of equal date keep their index
    // order.
    std::stable_sort(rows.begin(), rows.end(),
        [](const SnapshotSummary& a, const SnapshotSummary& b) { return a.date < b.date; });
    return rows;
}

} // namespace spacehound
