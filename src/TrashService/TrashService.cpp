#include "TrashService/TrashService.hpp"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <sys/stat.h>

#include "Platform/FolderAccess.hpp"
#include "SpacehoundCore/FreedSpace.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

constexpr int restoreAttempts = 100'000;
constexpr std::size_t nameLimit = 255; // NAME_MAX of every Linux file system
constexpr std::string_view linkOnThePath
    = "A folder on its path is a symbolic link, and Spacehound never moves an item through one.";

// Positions of `items` ordered by the character length of `pathOf(item)`, equal lengths in their order.
template <class T, class PathOf>
std::vector<std::size_t> shortestFirst(const std::vector<T>& items, PathOf pathOf)
{
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Text::characterCount(pathOf(items[a])) < Text::characterCount(pathOf(items[b]));
    });
    return order;
}

// Put backs and undos of every service in the process take turns, so two of them never race for one
// item (a double click on Undo, or Put Back while the whole cleanup is being undone).
std::mutex& putBackTurn()
{
    static std::mutex turn;
    return turn;
}

// An item's folder, opened from "/" without following a link, and the item's name in it.
struct Place {
    std::string folderPath;
    std::string name;
    UniqueFd folder;
};

Result<Place, SkipReason> openPlace(const std::string& path)
{
    std::string folderPath = FolderAccess::normalized(Paths::parent(path));
    auto folder = FolderAccess::openFolderNoFollow(folderPath);
    if (folder)
        return Place { std::move(folderPath), Paths::lastComponent(path), std::move(*folder) };
    const int error = folder.error().systemErrno;
    if (error == ENOENT || error == ENOTDIR)
        return failure(SkipReason::missing());
    // A folder on the way is a symbolic link, whether it always was or was swapped in since the scan: a
    // rescan would not change that, and the move never goes through a link.
    if (error == ELOOP)
        return failure(SkipReason::trashFailed(std::string(linkOnThePath)));
    return failure(SkipReason::trashFailed(Error::systemDescription(error)));
}

// The folder path still leads, without links, to the opened folder, and the item in it is still `item`.
bool isStillInPlace(const Place& place, const FolderAccess::FileIdentity& item)
{
    auto again = FolderAccess::openFolderNoFollow(place.folderPath);
    if (!again)
        return false;
    const auto reached = FolderAccess::identityAt(again->get(), "");
    const auto opened = FolderAccess::identityAt(place.folder.get(), "");
    const auto now = FolderAccess::identityAt(place.folder.get(), place.name);
    return reached && opened && now && reached->isSameFile(*opened) && now->isSameFile(item);
}

// Nothing when something is at the path; otherwise why not: gone, or the system's own reason when the path
// cannot be looked at (too long, a folder on the way that cannot be searched).
std::optional<SkipReason> absenceReason(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) == 0)
        return std::nullopt;
    if (errno == ENOENT || errno == ENOTDIR)
        return SkipReason::missing();
    return SkipReason::trashFailed(Error::systemDescription(errno));
}

// Whether the item has left its folder: gone is gone, whatever check it went missing in.
bool isGoneFrom(const Place& place)
{
    const auto now = FolderAccess::identityAt(place.folder.get(), place.name);
    return !now && (now.error().systemErrno == ENOENT || now.error().systemErrno == ENOTDIR);
}

// Why a fingerprint taken now differs from the one taken at staging. A folder that cannot be read, at
// the top or inside, cannot be checked (and usually not moved either): the system's reason says so, where
// "changed since it was scanned" would send the user to rescan in vain.
SkipReason changedReason(const ItemInspector::Measurement& measured)
{
    const int error = measured.unreadableErrno;
    if (error != 0 && error != ENOENT && error != ENOTDIR)
        return SkipReason::trashFailed(Error::systemDescription(error));
    return SkipReason::changedSinceScan();
}

// `item` as it is (or is about to be) in the Trash at `location`.
TrashedItem locatedAt(TrashedItem item, const TrashedLocation& location)
{
    item.originalPath = location.originalPath.empty() ? item.originalPath : location.originalPath;
    item.trashPath = location.trashPath;
    item.identity = TrashedItem::Identity { location.identity.device, location.identity.inode,
        location.identity.stampNS, location.fileSystemID };
    return item;
}

// Moves an item that arrived in the Trash back to the name it left, and removes its record there.
bool moveBack(const TrashedLocation& moved, int folderFd, const std::string& name)
{
    auto files = FolderAccess::openFolderNoFollow(Paths::parent(moved.trashPath));
    if (!files
        || FolderAccess::renameNoReplace(files->get(), Paths::lastComponent(moved.trashPath), folderFd, name)
            != 0)
        return false;
    FreedesktopTrash::forgetEntry(moved.trashPath);
    return true;
}

// An item that passed every check: where it is, which file it is, and its record but for where it goes.
struct Checked {
    const Place& place;
    FolderAccess::FileIdentity identity;
    TrashedItem item;
};

// Moves a checked item to the Trash, telling `journal` first.
Result<TrashedItem, SkipReason> moveChecked(
    const FreedesktopTrash& trash, Checked checked, TrashService::Journal* journal)
{
    const Place& place = checked.place;
    TrashedItem& item = checked.item;
    FreedesktopTrash::BeforeArrival tell;
    if (journal)
        tell = [&](const TrashedLocation& planned) { return journal->willMove(locatedAt(item, planned)); };
    auto moved = trash.moveToTrash(place.folder.get(), place.folderPath, place.name, item.trashedAt, tell);
    if (!moved)
        return failure(
            isGoneFrom(place) ? SkipReason::missing() : SkipReason::trashFailed(moved.error().message()));
    if (moved->identity.isSameFile(checked.identity))
        return locatedAt(std::move(item), *moved);
    // Another item took this one's place in the instant between the last check and the move, so what
    // moved was never checked: it goes straight back. Should its place be taken again, the record tells
    // what really moved, so that it can be put back.
    if (moveBack(*moved, place.folder.get(), place.name))
        return failure(SkipReason::changedSinceScan());
    item.allocatedSize = ItemInspector::stats(moved->trashPath).value_or(ItemStats {}).allocatedSize;
    item = locatedAt(std::move(item), *moved);
    if (journal)
        (void)journal->willMove(item);
    return std::move(item);
}

std::optional<SkipReason> openFilesReason(const OpenFilesSnapshot& openFiles, const std::string& path)
{
    if (const auto holder = openFiles.holder(path))
        return SkipReason::inUse(Text::displayString(holder->processName));
    // Without the process list nothing can be told, and an item in use must never look free.
    if (!openFiles.isComplete())
        return SkipReason::trashFailed("The running apps couldn't be checked, so it may still be in use.");
    return std::nullopt;
}

// The copy is still the file whose contents were compared: a regular file (not a link to another copy),
// the same file, of the same size and modification time.
bool isUnchanged(const KeptCopy& copy)
{
    struct stat status { };
    if (::lstat(copy.path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return static_cast<std::uint64_t>(status.st_dev) == copy.device
        && static_cast<std::uint64_t>(status.st_ino) == copy.inode
        && static_cast<std::uint64_t>(status.st_size) == copy.size
        && nanoseconds(status.st_mtim) == copy.modifiedNS;
}

// The entry at `trashPath` in its opened folder, when it is the item that was moved there
// (TrashedItem::Identity::match; where the file cannot tell after its volume came back under another
// device number, the entry's .trashinfo decides).
Result<std::pair<UniqueFd, std::string>, TrashServiceError> openTrashEntry(const TrashedItem& item)
{
    const auto gone = failure(TrashServiceError::notInTrash(item.originalPath));
    auto folder = FolderAccess::openFolderNoFollow(Paths::parent(item.trashPath));
    if (!folder)
        return gone;
    std::string name = Paths::lastComponent(item.trashPath);
    const auto identity = FolderAccess::identityAt(folder->get(), name);
    if (!identity)
        return gone;
    if (item.identity) {
        using Match = TrashedItem::Identity::Match;
        const Match match = item.identity->match({ identity->device, identity->inode, identity->stampNS,
            FolderAccess::fileSystemID(folder->get()) });
        if (match == Match::other
            || (match == Match::unsure
                && !FreedesktopTrash::recordsEntry(item.trashPath, item.originalPath, item.trashedAt)))
            return gone;
    }
    return std::pair { std::move(*folder), std::move(name) };
}

// The original folder, opened one folder at a time from "/" without following a link, each missing folder
// made again inside the one above it. The item left from a folder that had no link on its path, so a link
// there now (a folder replaced by a link to another place) is refused, never followed.
Result<UniqueFd, TrashServiceError> openDestinationFolder(const std::string& folderPath)
{
    auto folder = FolderAccess::openOrMakeFolderNoFollow(folderPath, 0777);
    if (folder)
        return std::move(*folder);
    const int error = folder.error().systemErrno;
    if (error == ELOOP)
        return failure(TrashServiceError::moveFailed(std::string(linkOnThePath)));
    return failure(TrashServiceError::moveFailed(Error::systemDescription(error)));
}

} // namespace

TrashService::TrashService(SafetyGuard safety, OpenFiles openFiles, FreedesktopTrash trash, Clock clock)
    : m_safety(std::move(safety))
    , m_openFiles(std::move(openFiles))
    , m_clock(std::move(clock))
    , m_trash(std::move(trash))
{
}

CleanupTransaction TrashService::trash(const std::vector<TrashRequest>& requests, const std::string& source,
    const Progress& progress, Journal* journal)
{
    std::unique_lock lock(m_mutex);
    const OpenFilesSnapshot openFiles = m_openFiles ? m_openFiles() : OpenFilesSnapshot::unknown();
    CleanupTransaction transaction;
    transaction.id = journal ? journal->runID() : UUID::random();
    transaction.source = source;
    const auto order = shortestFirst(requests, [](const TrashRequest& request) { return request.path; });
    const int total = static_cast<int>(requests.size());
    int done = 0;
    std::vector<std::string> movedPaths; // as requested; a record may name the item by another path
    std::vector<ItemStats> movedStats;
    for (const std::size_t index : order) {
        const TrashRequest& request = requests[index];
        const bool insideMoved = std::any_of(movedPaths.begin(), movedPaths.end(),
            [&](const std::string& moved) { return Paths::isDescendant(request.path, moved); });
        if (!insideMoved) {
            auto moved = trashOne(request, openFiles, journal);
            if (moved) {
                transaction.items.push_back(std::move(moved->item));
                movedStats.push_back(moved->measured);
                movedPaths.push_back(request.path);
            } else {
                SkippedItem skipped { request.path, std::move(moved.error()), request.category };
                if (journal)
                    journal->skipped(skipped);
                transaction.skipped.push_back(std::move(skipped));
            }
        }
        ++done;
        if (progress) {
            lock.unlock();
            progress(done, total);
            lock.lock();
        }
    }
    const std::vector<FreedSpace::ItemShare> freed = FreedSpace::shares(movedStats);
    for (std::size_t index = 0; index < freed.size(); ++index)
        transaction.items[index].allocatedSize = freed[index].bytes;
    transaction.date = m_clock();
    return transaction;
}

Result<TrashService::Moved, SkipReason> TrashService::trashOne(
    const TrashRequest& request, const OpenFilesSnapshot& openFiles, Journal* journal) const
{
    const std::string& path = request.path;
    if (auto absent = absenceReason(path))
        return failure(std::move(*absent));
    if (const auto verdict = m_safety.check(path); !verdict.isAllowed())
        return failure(SkipReason::denied(*verdict.reason));
    auto place = openPlace(path);
    if (!place)
        return failure(std::move(place.error()));
    const auto identity = FolderAccess::identityAt(place->folder.get(), place->name);
    if (!identity)
        return failure(SkipReason::missing());
    const ItemInspector::Measurement measured = ItemInspector::measure(path);
    if (!measured.stats)
        return failure(SkipReason::missing());
    if (!measured.stats->isUnchanged(request.expected))
        return failure(isGoneFrom(*place) ? SkipReason::missing() : changedReason(measured));
    if (auto reason = openFilesReason(openFiles, path))
        return failure(std::move(*reason));
    if (!isStillInPlace(*place, *identity))
        return failure(isGoneFrom(*place) ? SkipReason::missing() : SkipReason::changedSinceScan());
    // Last, so that no copy that stays can have gone in the meantime.
    if (!std::ranges::all_of(request.keptCopies, isUnchanged))
        return failure(SkipReason::keptCopyChanged());

    TrashedItem item;
    item.id = UUID::random();
    item.originalPath = path;
    item.allocatedSize = measured.stats->allocatedSize;
    item.category = request.category;
    item.trashedAt = m_clock();
    auto moved = moveChecked(m_trash, { *place, *identity, std::move(item) }, journal);
    if (!moved)
        return failure(std::move(moved.error()));
    return Moved { std::move(*moved), *measured.stats };
}

Result<TrashedItem, TrashServiceError> TrashService::restore(const TrashedItem& item, RestoreJournal* journal)
{
    const std::lock_guard lock(m_mutex);
    if (item.isRestored())
        return failure(TrashServiceError::alreadyRestored());
    const std::lock_guard turn(putBackTurn());
    return performRestore(item, journal);
}

TrashService::UndoResult TrashService::undo(
    const CleanupTransaction& transaction, const Progress& progress, RestoreJournal* journal)
{
    std::unique_lock lock(m_mutex);
    // Kept through the progress reports, which only hand the figures on: another put back of these items
    // must wait for the whole undo.
    const std::lock_guard turn(putBackTurn());
    UndoResult result { transaction, {} };
    std::vector<TrashedItem>& items = result.transaction.items;
    const int total = static_cast<int>(
        std::ranges::count_if(items, [](const TrashedItem& item) { return !item.isRestored(); }));
    int done = 0;
    for (const std::size_t index :
        shortestFirst(items, [](const TrashedItem& item) { return item.originalPath; })) {
        if (items[index].isRestored())
            continue;
        auto restored = performRestore(items[index], journal);
        if (restored)
            items[index] = std::move(*restored);
        else
            result.failures.push_back(
                { items[index].id, items[index].originalPath, restored.error().errorDescription() });
        ++done;
        if (progress) {
            lock.unlock();
            progress(done, total);
            lock.lock();
        }
    }
    return result;
}

Result<TrashedItem, TrashServiceError> TrashService::performRestore(
    const TrashedItem& item, RestoreJournal* journal) const
{
    auto entry = openTrashEntry(item);
    if (!entry)
        return failure(entry.error());
    const auto& [trashFolder, trashName] = *entry;
    const std::string folderPath = Paths::parent(item.originalPath);
    auto destination = openDestinationFolder(folderPath);
    if (!destination)
        return failure(destination.error());

    const std::string name = Paths::lastComponent(item.originalPath);
    for (int attempt = 0; attempt <= restoreAttempts; ++attempt) {
        const std::string candidate = attempt == 0 ? name : restoredName(name, attempt);
        if (journal) {
            if (Result<void> told = journal->willRestore(item, Paths::appending(candidate, folderPath));
                !told)
                return failure(TrashServiceError::moveFailed(told.error().message()));
        }
        const int error
            = FolderAccess::renameNoReplace(trashFolder.get(), trashName, destination->get(), candidate);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return failure(TrashServiceError::moveFailed(Error::systemDescription(error)));
        FreedesktopTrash::forgetEntry(item.trashPath);
        TrashedItem restored = item;
        restored.restoredPath = Paths::appending(candidate, folderPath);
        restored.restoredAt = m_clock();
        return restored;
    }
    return failure(TrashServiceError::moveFailed(Error::systemDescription(EEXIST)));
}

bool TrashService::isInTrash(const TrashedItem& item)
{
    return !item.isRestored() && openTrashEntry(item).has_value();
}

std::pair<std::string, std::string> TrashService::splitExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return { name, {} };
    const std::string extension = name.substr(dot);
    const std::size_t length = Text::characterCount(extension);
    if (length < 2 || length > 12 || extension.find(' ') != std::string::npos)
        return { name, {} };
    return { name.substr(0, dot), extension };
}

std::string TrashService::restoredName(const std::string& name, int attempt)
{
    const auto [stem, extension] = splitExtension(name);
    const std::string suffix = attempt <= 1 ? " (restored)" : " (restored " + std::to_string(attempt) + ")";
    // The name part gives way so the whole stays a valid file name; the extension stays whole (at most 12
    // characters, so there is always room for it).
    const std::size_t room = nameLimit - std::min(nameLimit, suffix.size() + extension.size());
    return std::string(Text::prefixWithin(stem, room)) + suffix + extension;
}

} // namespace spacehound
