#include "Persistence/CleanupJournal.hpp"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "Persistence/ActivityLog.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

constexpr std::string_view namePrefix = "cleanup-";
// The label of a cleanup whose first line was lost.
constexpr const char* unknownSource = "several places";
// Room for the closing line, and the longest reason a skipped item's line holds.
constexpr std::uint64_t finishRoom = 256;
constexpr std::size_t reasonRoom = 256;

// The lines of a journal, read as far as they can be: a line that cannot be read (the last one, cut short
// by a crash) is passed over.
struct JournalLines {
    std::optional<UUID> id;
    std::string source = unknownSource;
    std::optional<Date> started;
    std::vector<TrashedItem> planned; // the last word on each item, in the order first planned
    std::vector<SkippedItem> skipped;
    std::optional<Date> ended; // when the run ended; nothing for a run cut short
};

void readLine(const JSON& line, JournalLines& lines)
{
    if (const auto header = line.find("cleanup"); header != line.end() && header->is_object()) {
        if (const auto id = decode<UUID>(header->value("id", JSON())))
            lines.id = *id;
        lines.source = header->value("source", std::string(unknownSource));
        if (const auto started = header->find("started"); started != header->end() && started->is_number())
            lines.started = Date { started->get<double>() };
    } else if (const auto moving = line.find("moving"); moving != line.end()) {
        Result<TrashedItem> item = decode<TrashedItem>(*moving);
        if (!item)
            return;
        const auto known = std::ranges::find(lines.planned, item->id, &TrashedItem::id);
        if (known == lines.planned.end())
            lines.planned.push_back(*std::move(item));
        else
            *known = *std::move(item);
    } else if (const auto skipped = line.find("skipped"); skipped != line.end()) {
        if (Result<SkippedItem> item = decode<SkippedItem>(*skipped))
            lines.skipped.push_back(*std::move(item));
    } else if (const auto ended = line.find("ended"); ended != line.end() && ended->is_number()) {
        lines.ended = Date { ended->get<double>() };
    }
}

// The cleanup a journal records: cut short unless its run ended.
CleanupTransaction transactionOf(JournalLines lines)
{
    CleanupTransaction transaction;
    transaction.id = lines.id.value_or(UUID::random());
    transaction.source = std::move(lines.source);
    transaction.date = lines.started.value_or(Date::now());
    for (TrashedItem& item : lines.planned) {
        if (!TrashService::isInTrash(item))
            continue;
        transaction.date = std::max(transaction.date, item.trashedAt);
        transaction.items.push_back(std::move(item));
    }
    transaction.skipped = std::move(lines.skipped);
    if (lines.ended)
        transaction.date = *lines.ended;
    transaction.cutShort = !lines.ended;
    return transaction;
}

} // namespace

CleanupJournal::CleanupJournal(Key, std::unique_ptr<JournalFile> file, UUID id)
    : m_file(std::move(file))
    , m_id(id)
{
}

Result<std::unique_ptr<CleanupJournal>> CleanupJournal::begin(const std::string& dataFolder,
    const std::string& source, Date started, const std::vector<TrashRequest>& planned)
{
    const UUID id = UUID::random();
    const JSON header { { "cleanup",
        { { "id", id }, { "source", source }, { "started", started.secondsSince1970 } } } };
    auto file = JournalFile::create(
        dataFolder, std::string(namePrefix) + id.uuidString() + std::string(JournalFile::suffix), header);
    if (!file)
        return failure(file.error());
    if (!planned.empty()) {
        std::uint64_t room = finishRoom;
        for (const TrashRequest& request : planned)
            room += roomFor(request);
        if (Result<void> reserved = (*file)->reserve(room); !reserved) {
            (void)(*file)->discard();
            return failure(reserved.error());
        }
    }
    return std::make_unique<CleanupJournal>(Key {}, *std::move(file), id);
}

std::uint64_t CleanupJournal::roomFor(const TrashRequest& request)
{
    // The item's name in the Trash may carry a number; the Trash is the home one or one on the item's
    // volume, at or above its folder.
    const std::string name = Paths::lastComponent(request.path) + ".10000";
    const std::string inHome = FreedesktopTrash::homeTrashPath() + "/files/" + name;
    const std::string onVolume = Paths::parent(request.path) + "/.Trash-4294967295/files/" + name;
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    TrashedItem moving;
    moving.originalPath = request.path;
    moving.trashPath = inHome.size() > onVolume.size() ? inHome : onVolume;
    moving.allocatedSize = most;
    moving.category = request.category;
    moving.trashedAt = Date { 9'999'999'999.999999 };
    moving.identity = TrashedItem::Identity { most, most, std::numeric_limits<std::int64_t>::min(), most };
    const SkippedItem skipped { request.path, SkipReason::trashFailed(std::string(reasonRoom, 'x')),
        request.category };
    return dumpJSON(JSON { { "moving", moving } }).size() + dumpJSON(JSON { { "skipped", skipped } }).size()
        + 2;
}

Result<void> CleanupJournal::willMove(const TrashedItem& item)
{
    const Result<void> written = m_file->append(JSON { { "moving", item } });
    if (!written)
        return failure(Error::fromErrno(written.error().systemErrno, {}, "Its move couldn't be recorded"));
    return {};
}

void CleanupJournal::skipped(const SkippedItem& item)
{
    // A skipped item stays where it was: losing word of it loses nothing.
    (void)m_file->append(JSON { { "skipped", item } });
}

Result<void> CleanupJournal::finish(Date ended)
{
    Result<void> written = m_file->append(JSON { { "ended", ended.secondsSince1970 } }).and_then([&] {
        return m_file->flush();
    });
    m_file->releaseReserve();
    return written;
}

Result<void> CleanupJournal::discard()
{
    return m_file->discard();
}

std::vector<CleanupJournal::Abandoned> CleanupJournal::findAbandoned(const std::string& dataFolder)
{
    std::vector<Abandoned> found;
    for (JournalFile::Abandoned& abandoned : JournalFile::findAbandoned(dataFolder, namePrefix)) {
        JournalLines lines;
        for (const JSON& line : abandoned.lines)
            readLine(line, lines);
        found.push_back(
            { std::move(abandoned.path), transactionOf(std::move(lines)), std::move(abandoned.lock) });
    }
    return found;
}

std::vector<CleanupTransaction> CleanupJournal::recover(const std::string& dataFolder, ActivityLog& log)
{
    std::vector<CleanupTransaction> recorded;
    for (Abandoned& abandoned : findAbandoned(dataFolder)) {
        const CleanupTransaction& transaction = abandoned.transaction;
        const std::vector<CleanupTransaction> known = log.all();
        const bool isKnown = std::ranges::any_of(
            known, [&](const CleanupTransaction& other) { return other.id == transaction.id; });
        // A run that ended is recorded with everything it skipped, as it would have been; a run cut short
        // that moved nothing left nothing to put back.
        if (!isKnown && (!transaction.items.empty() || !transaction.cutShort)) {
            const Result<void> written = log.record(transaction);
            recorded.insert(recorded.begin(), transaction);
            // The log keeps it in memory for its next write; the journal stays until a start finds it
            // in the file.
            if (!written)
                continue;
        }
        ::unlink(abandoned.path.c_str());
    }
    return recorded;
}

} // namespace spacehound
