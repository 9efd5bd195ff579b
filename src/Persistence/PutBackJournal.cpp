#include "Persistence/PutBackJournal.hpp"

#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Persistence/ActivityLog.hpp"
#include "Platform/FolderAccess.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

constexpr std::string_view namePrefix = "putback-";
// Lines set aside room for, per item: its first place and one " (restored N)" name beside it.
constexpr std::size_t attemptsRoom = 2;

// One "restoring" line: an item about to be moved back to `destination` at `at`.
struct Restoring {
    UUID item;
    std::string destination;
    Date at;
};

void to_json(JSON& json, const Restoring& line)
{
    json = JSON::object();
    json["item"] = line.item;
    JSONField::putPath(json, "path", line.destination);
    json["at"] = line.at.secondsSince1970;
}

void from_json(const JSON& json, Restoring& line)
{
    line.item = JSONField::required(json, "item").get<UUID>();
    line.destination = JSONField::path(json, "path");
    line.at = JSONField::date(json, "at");
}

// What one abandoned journal says: the cleanup it put back, and each place each item was about to go, in
// the order tried.
struct JournalLines {
    std::optional<UUID> cleanup;
    std::unordered_map<UUID, std::vector<Restoring>> tried;
};

JournalLines readLines(const std::vector<JSON>& lines)
{
    JournalLines read;
    for (const JSON& line : lines) {
        if (const auto header = line.find("putBack"); header != line.end() && header->is_object()) {
            if (const auto id = decode<UUID>(header->value("cleanup", JSON())))
                read.cleanup = *id;
        } else if (const auto restoring = line.find("restoring"); restoring != line.end()) {
            if (Result<Restoring> tried = decode<Restoring>(*restoring))
                read.tried[tried->item].push_back(*std::move(tried));
        }
    }
    return read;
}

// Whether the item, gone from the Trash, is at `destination`: the very file that was moved where its
// identity can tell (an older record without one takes what is there).
bool isBackAt(const TrashedItem& item, const std::string& destination)
{
    auto folder = FolderAccess::openFolderNoFollow(Paths::parent(destination));
    if (!folder)
        return false;
    const auto found = FolderAccess::identityAt(folder->get(), Paths::lastComponent(destination));
    if (!found)
        return false;
    if (!item.identity)
        return true;
    using Match = TrashedItem::Identity::Match;
    // Unsure: the volume came back under another number without birth times; the journal says the item
    // was on its way there, and it has left the Trash.
    return item.identity->match(
               { found->device, found->inode, found->stampNS, FolderAccess::fileSystemID(folder->get()) })
        != Match::other;
}

// The item as restored at the last place it was about to go where it is found, when it has left the
// Trash; nothing otherwise.
std::optional<TrashedItem> foundBack(const TrashedItem& item, const std::vector<Restoring>& tried)
{
    if (item.isRestored() || TrashService::isInTrash(item))
        return std::nullopt;
    for (auto attempt = tried.rbegin(); attempt != tried.rend(); ++attempt) {
        if (!isBackAt(item, attempt->destination))
            continue;
        TrashedItem restored = item;
        restored.restoredPath = attempt->destination;
        restored.restoredAt = attempt->at;
        return restored;
    }
    return std::nullopt;
}

// Marks the items of `cleanup` that the journal's lines find back as restored; returns them.
std::vector<TrashedItem> markFoundBack(CleanupTransaction& cleanup, const JournalLines& lines)
{
    std::vector<TrashedItem> marked;
    for (TrashedItem& item : cleanup.items) {
        const auto tried = lines.tried.find(item.id);
        if (tried == lines.tried.end())
            continue;
        if (std::optional<TrashedItem> restored = foundBack(item, tried->second)) {
            item = *std::move(restored);
            marked.push_back(item);
        }
    }
    return marked;
}

} // namespace

PutBackJournal::PutBackJournal(Key, std::unique_ptr<JournalFile> file)
    : m_file(std::move(file))
{
}

Result<std::unique_ptr<PutBackJournal>> PutBackJournal::begin(
    const std::string& dataFolder, const CleanupTransaction& cleanup)
{
    const JSON header { { "putBack", { { "cleanup", cleanup.id } } } };
    auto file = JournalFile::create(dataFolder,
        std::string(namePrefix) + UUID::random().uuidString() + std::string(JournalFile::suffix), header);
    if (!file)
        return failure(file.error());
    std::uint64_t room = 0;
    for (const TrashedItem& item : cleanup.items) {
        if (item.isRestored())
            continue;
        const Restoring longest { item.id, item.originalPath + " (restored 100000)",
            Date { 9'999'999'999.999999 } };
        room += attemptsRoom * (dumpJSON(JSON { { "restoring", longest } }).size() + 1);
    }
    if (Result<void> reserved = (*file)->reserve(room); !reserved) {
        (void)(*file)->discard();
        return failure(reserved.error());
    }
    return std::make_unique<PutBackJournal>(Key {}, *std::move(file));
}

Result<void> PutBackJournal::willRestore(const TrashedItem& item, const std::string& destination)
{
    const Result<void> written
        = m_file->append(JSON { { "restoring", Restoring { item.id, destination, Date::now() } } });
    if (!written)
        return failure(
            Error::fromErrno(written.error().systemErrno, {}, "Its put back couldn't be recorded"));
    return {};
}

Result<void> PutBackJournal::discard()
{
    return m_file->discard();
}

std::size_t PutBackJournal::recover(const std::string& dataFolder, ActivityLog& log)
{
    std::size_t recorded = 0;
    for (const JournalFile::Abandoned& abandoned : JournalFile::findAbandoned(dataFolder, namePrefix)) {
        const JournalLines lines = readLines(abandoned.lines);
        const std::vector<CleanupTransaction> history = log.all();
        const auto cleanup = lines.cleanup
            ? std::ranges::find(history, *lines.cleanup, &CleanupTransaction::id)
            : history.end();
        if (cleanup != history.end()) {
            CleanupTransaction updated = *cleanup;
            const std::vector<TrashedItem> found = markFoundBack(updated, lines);
            // The log keeps what it could not write for its next write; the journal stays until then.
            if (!found.empty() && !log.update(updated))
                continue;
            for (const TrashedItem& item : found) {
                // The move back was done; removing its record in the Trash may not have been. A record
                // whose name another item took in the Trash since is that item's.
                if (!ItemInspector::exists(item.trashPath))
                    FreedesktopTrash::forgetEntry(item.trashPath);
            }
            recorded += found.size();
        }
        ::unlink(abandoned.path.c_str());
    }
    return recorded;
}

std::vector<CleanupTransaction> PutBackJournal::withWhatCameBack(
    const std::string& dataFolder, std::vector<CleanupTransaction> history)
{
    for (const JournalFile::Abandoned& abandoned : JournalFile::findAbandoned(dataFolder, namePrefix)) {
        const JournalLines lines = readLines(abandoned.lines);
        const auto cleanup = lines.cleanup
            ? std::ranges::find(history, *lines.cleanup, &CleanupTransaction::id)
            : history.end();
        if (cleanup != history.end())
            (void)markFoundBack(*cleanup, lines);
    }
    return history;
}

} // namespace spacehound
