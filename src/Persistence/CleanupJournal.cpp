#include "Persistence/CleanupJournal.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "Persistence/ActivityLog.hpp"
#include "Platform/FolderAccess.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

constexpr std::string_view namePrefix = "cleanup-";
constexpr std::string_view nameSuffix = ".journal";
// Lines reach the file at once; they are flushed to the disk after this many, or this long after the
// last flush, whichever comes first.
constexpr std::size_t flushBatch = 32;
constexpr auto flushInterval = std::chrono::milliseconds(250);
// The label of a cleanup whose first line was lost.
constexpr const char* unknownSource = "several places";

bool isJournalName(std::string_view name)
{
    return name.starts_with(namePrefix) && name.ends_with(nameSuffix)
        && name.size() > namePrefix.size() + nameSuffix.size();
}

Result<void> flushFolder(const std::string& folder)
{
    const UniqueFd directory(
        retryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!directory || ::fsync(directory.get()) != 0)
        return failure(Error::fromErrno(errno, folder, "Cannot flush the folder"));
    return {};
}

// The lines of a journal, read as far as they can be: a line that cannot be read (the last one, cut short
// by a crash) is passed over.
struct JournalLines {
    std::optional<UUID> id;
    std::string source = unknownSource;
    std::optional<Date> started;
    std::vector<TrashedItem> planned; // the last word on each item, in the order first planned
    std::vector<SkippedItem> skipped;
};

void readLine(std::string_view line, JournalLines& lines)
{
    const Result<JSON> parsed = parseJSON(line);
    if (!parsed || !parsed->is_object())
        return;
    if (const auto header = parsed->find("cleanup"); header != parsed->end() && header->is_object()) {
        if (const auto id = decode<UUID>(header->value("id", JSON())))
            lines.id = *id;
        lines.source = header->value("source", std::string(unknownSource));
        if (const auto started = header->find("started"); started != header->end() && started->is_number())
            lines.started = Date { started->get<double>() };
    } else if (const auto moving = parsed->find("moving"); moving != parsed->end()) {
        Result<TrashedItem> item = decode<TrashedItem>(*moving);
        if (!item)
            return;
        const auto known = std::ranges::find(lines.planned, item->id, &TrashedItem::id);
        if (known == lines.planned.end())
            lines.planned.push_back(*std::move(item));
        else
            *known = *std::move(item);
    } else if (const auto skipped = parsed->find("skipped"); skipped != parsed->end()) {
        if (Result<SkippedItem> item = decode<SkippedItem>(*skipped))
            lines.skipped.push_back(*std::move(item));
    }
}

CleanupTransaction cutShortTransaction(JournalLines lines)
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
    transaction.cutShort = true;
    return transaction;
}

std::string readAll(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = retryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
        if (count <= 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

// The journal `name` in the folder open as `folderFd`, when no run holds it: its lines, and the file,
// held locked so that no one else takes it meanwhile.
std::optional<std::pair<JournalLines, UniqueFd>> readAbandoned(int folderFd, const std::string& name)
{
    UniqueFd file(retryOnInterrupt(
        [&] { return ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    struct stat status { };
    if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.get(), &status) != 0
        || !S_ISREG(status.st_mode) || status.st_nlink == 0)
        return std::nullopt;
    JournalLines lines;
    const std::string text = readAll(file.get());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        readLine(std::string_view(text).substr(start, end - start), lines);
        start = end + 1;
    }
    return std::pair { std::move(lines), std::move(file) };
}

} // namespace

CleanupJournal::CleanupJournal(Key, std::string path, UniqueFd file, UUID id)
    : m_path(std::move(path))
    , m_file(std::move(file))
    , m_id(id)
    , m_lastFlush(std::chrono::steady_clock::now())
{
}

CleanupJournal::~CleanupJournal()
{
    if (m_file)
        (void)flush();
}

Result<std::unique_ptr<CleanupJournal>> CleanupJournal::begin(
    const std::string& dataFolder, const std::string& source, Date started)
{
    if (auto made = FolderAccess::makeFolders(dataFolder, 0777); !made)
        return failure(Error::fromErrno(made.error().systemErrno, dataFolder, "Cannot create the folder"));
    const UUID id = UUID::random();
    std::string path
        = Paths::appending(std::string(namePrefix) + id.uuidString() + std::string(nameSuffix), dataFolder);
    UniqueFd file(retryOnInterrupt([&] {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
    if (!file)
        return failure(Error::fromErrno(errno, path, "Cannot create the file"));
    // Held for the run's life: it tells a later start that this journal is not abandoned.
    if (retryOnInterrupt([&] { return ::flock(file.get(), LOCK_EX); }) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        return failure(Error::fromErrno(error, path, "Cannot lock the file"));
    }
    auto journal = std::make_unique<CleanupJournal>(Key {}, path, std::move(file), id);
    const JSON header { { "cleanup",
        { { "id", id }, { "source", source }, { "started", started.secondsSince1970 } } } };
    Result<void> begun = journal->append(header).and_then([&] { return journal->flush(); }).and_then([&] {
        return flushFolder(dataFolder);
    });
    if (!begun) {
        ::unlink(path.c_str());
        journal->m_file.reset();
        return failure(begun.error());
    }
    return journal;
}

Result<void> CleanupJournal::append(const JSON& line)
{
    const std::string text = dumpJSON(line) + "\n";
    struct stat status { };
    const bool sized = ::fstat(m_file.get(), &status) == 0;
    if (const int error = writeAll(m_file.get(), text)) {
        // A line written in part would spoil the next one: the file goes back to its last whole line.
        if (sized)
            (void)!::ftruncate(m_file.get(), status.st_size);
        return failure(Error::fromErrno(error, m_path, "Cannot write the file"));
    }
    ++m_unflushed;
    if (m_unflushed >= flushBatch || std::chrono::steady_clock::now() - m_lastFlush >= flushInterval)
        return flush();
    return {};
}

Result<void> CleanupJournal::flush()
{
    if (m_unflushed == 0)
        return {};
    if (::fdatasync(m_file.get()) != 0)
        return failure(Error::fromErrno(errno, m_path, "Cannot flush the file"));
    m_unflushed = 0;
    m_lastFlush = std::chrono::steady_clock::now();
    return {};
}

Result<void> CleanupJournal::willMove(const TrashedItem& item)
{
    const Result<void> written = append(JSON { { "moving", item } });
    if (!written)
        return failure(Error::fromErrno(written.error().systemErrno, {}, "Its move couldn't be recorded"));
    return {};
}

void CleanupJournal::skipped(const SkippedItem& item)
{
    // A skipped item stays where it was: losing word of it loses nothing.
    (void)append(JSON { { "skipped", item } });
}

Result<void> CleanupJournal::discard()
{
    if (::unlink(m_path.c_str()) != 0 && errno != ENOENT)
        return failure(Error::fromErrno(errno, m_path, "Cannot remove the file"));
    m_file.reset();
    return {};
}

std::vector<CleanupJournal::Abandoned> CleanupJournal::findAbandoned(const std::string& dataFolder)
{
    const UniqueFd folder(retryOnInterrupt(
        [&] { return ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
    if (!folder)
        return {};
    std::vector<std::string> names;
    (void)BulkDirectoryReader().forEachName(folder.get(), [&](std::string_view name, unsigned char type) {
        if (type == DT_REG && isJournalName(name))
            names.emplace_back(name);
    });
    std::ranges::sort(names);
    std::vector<Abandoned> found;
    for (const std::string& name : names) {
        if (auto read = readAbandoned(folder.get(), name)) {
            found.push_back({ Paths::appending(name, dataFolder), cutShortTransaction(std::move(read->first)),
                std::move(read->second) });
        }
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
        if (!isKnown && !transaction.items.empty()) {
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
