#include "TrashService/TrashService.hpp"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <sys/stat.h>

#include "Platform/FolderAccess.hpp"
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

std::optional<SkipReason> openFilesReason(const OpenFilesSnapshot& openFiles, const std::string& path)
{
    if (const auto holder = openFiles.holder(path))
        return SkipReason::inUse(Text::displayString(holder->processName));
    // Without the process list nothing can be told, and an item in use must never look free.
    if (!openFiles.isComplete())
        return SkipReason::trashFailed("The running apps couldn't be checked, so it may still be in use.");
    return std::nullopt;
}

// The entry at `trashPath` in its opened folder, when it is the item that was moved there.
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
    if (item.identity && !item.identity->isSameItem({ identity->device, identity->inode, identity->stampNS }))
        return gone;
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

CleanupTransaction TrashService::trash(
    const std::vector<TrashRequest>& requests, const std::string& source, const Progress& progress)
{
    std::unique_lock lock(m_mutex);
    const OpenFilesSnapshot openFiles = m_openFiles ? m_openFiles() : OpenFilesSnapshot::unknown();
    CleanupTransaction transaction;
    transaction.source = source;
    const auto order = shortestFirst(requests, [](const TrashRequest& request) { return request.path; });
    const int total = static_cast<int>(requests.size());
    int done = 0;
    std::vector<std::string> movedPaths; // as requested; a record may name the item by another path
    for (const std::size_t index : order) {
        const TrashRequest& request = requests[index];
        const bool insideMoved = std::any_of(movedPaths.begin(), movedPaths.end(),
            [&](const std::string& moved) { return Paths::isDescendant(request.path, moved); });
        if (!insideMoved) {
            auto moved = trashOne(request, openFiles);
            if (moved) {
                transaction.items.push_back(std::move(*moved));
                movedPaths.push_back(request.path);
            } else {
                transaction.skipped.push_back({ request.path, std::move(moved.error()), request.category });
            }
        }
        ++done;
        if (progress) {
            lock.unlock();
            progress(done, total);
            lock.lock();
        }
    }
    transaction.id = UUID::random();
    transaction.date = m_clock();
    return transaction;
}

Result<TrashedItem, SkipReason> TrashService::trashOne(
    const TrashRequest& request, const OpenFilesSnapshot& openFiles) const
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
    const auto stats = ItemInspector::stats(path);
    if (!stats)
        return failure(SkipReason::missing());
    if (!stats->isUnchanged(request.expected))
        return failure(SkipReason::changedSinceScan());
    if (auto reason = openFilesReason(openFiles, path))
        return failure(std::move(*reason));
    if (!isStillInPlace(*place, *identity))
        return failure(SkipReason::changedSinceScan());

    const Date now = m_clock();
    auto moved = m_trash.moveToTrash(place->folder.get(), place->folderPath, place->name, now);
    if (!moved)
        return failure(SkipReason::trashFailed(moved.error().message()));
    std::uint64_t allocatedSize = stats->allocatedSize;
    if (!moved->identity.isSameFile(*identity)) {
        // Another item took this one's place in the instant between the last check and the move, so what
        // moved was never checked: it goes straight back. Should its place be taken again, the record
        // tells what really moved, so that it can be put back.
        if (moveBack(*moved, place->folder.get(), place->name))
            return failure(SkipReason::changedSinceScan());
        allocatedSize = ItemInspector::stats(moved->trashPath).value_or(ItemStats {}).allocatedSize;
    }
    TrashedItem item;
    item.id = UUID::random();
    // The path the Trash recorded, which outlives a bind mount the item was reached through.
    item.originalPath = moved->originalPath.empty() ? path : std::move(moved->originalPath);
    item.trashPath = std::move(moved->trashPath);
    item.allocatedSize = allocatedSize;
    item.category = request.category;
    item.trashedAt = now;
    item.identity
        = TrashedItem::Identity { moved->identity.device, moved->identity.inode, moved->identity.stampNS };
    return item;
}

Result<TrashedItem, TrashServiceError> TrashService::restore(const TrashedItem& item)
{
    const std::lock_guard lock(m_mutex);
    if (item.isRestored())
        return failure(TrashServiceError::alreadyRestored());
    const std::lock_guard turn(putBackTurn());
    return performRestore(item);
}

TrashService::UndoResult TrashService::undo(const CleanupTransaction& transaction)
{
    const std::lock_guard lock(m_mutex);
    const std::lock_guard turn(putBackTurn());
    UndoResult result { transaction, {} };
    std::vector<TrashedItem>& items = result.transaction.items;
    for (const std::size_t index :
        shortestFirst(items, [](const TrashedItem& item) { return item.originalPath; })) {
        if (items[index].isRestored())
            continue;
        auto restored = performRestore(items[index]);
        if (restored)
            items[index] = std::move(*restored);
        else
            result.failures.push_back(
                { items[index].id, items[index].originalPath, restored.error().errorDescription() });
    }
    return result;
}

Result<TrashedItem, TrashServiceError> TrashService::performRestore(const TrashedItem& item) const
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
