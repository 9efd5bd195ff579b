#include "Persistence/CompressedJSON.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Persistence/Lzfse.hpp"
#include "Platform/FolderAccess.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound::CompressedJSON {
namespace {

Error withPath(Error error, const std::string& path)
{
    if (error.path.empty())
        error.path = path;
    return error;
}

// Where the element that starts at `start` of a list's text ends: at the "," or "]" that follows it at
// its own depth, or at the end of the text.
std::size_t elementEnd(std::string_view text, std::size_t start)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return i;
            --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return text.size();
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The elements of a list's text that does not parse whole, one by one.
SalvagedList salvageElements(std::string_view text)
{
    SalvagedList list;
    const std::size_t open = text.find_first_not_of(" \t\r\n");
    if (open == std::string_view::npos || text[open] != '[') {
        list.restLost = true;
        return list;
    }
    for (std::size_t start = open + 1;;) {
        const std::size_t end = elementEnd(text, start);
        const std::string_view element = text.substr(start, end - start);
        if (end == text.size()) {
            // Cut short: the end of the list is lost, with whatever element was under way.
            list.restLost = true;
            return list;
        }
        if (!isBlank(element) || text[end] == ',') {
            if (Result<JSON> parsed = parseJSON(element))
                list.elements.push_back(*std::move(parsed));
            else
                ++list.unreadableElements;
        }
        if (text[end] == ']')
            return list;
        start = end + 1;
    }
}

// Opens the record file at `path` for reading, only when it is a regular file. The open itself never
// waits: a pipe put in the file's place would block it until a writer came, which may be never.
Result<UniqueFd> openRegularFile(const std::string& path)
{
    UniqueFd file(retryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!file)
        return failure(Error::fromErrno(errno, path, "Cannot open the file"));
    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        return failure(Error::fromErrno(errno, path, "Cannot open the file"));
    if (!S_ISREG(status.st_mode))
        return failure(Error::notRegularFile(path));
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failure(Error::fromErrno(errno, path, "Cannot open the file"));
    return file;
}

Result<std::string> readWholeFile(const std::string& path)
{
    Result<UniqueFd> opened = openRegularFile(path);
    if (!opened)
        return failure(opened.error());
    const UniqueFd file = *std::move(opened);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = retryOnInterrupt([&] { return ::read(file.get(), buffer, sizeof buffer); });
        if (count < 0)
            return failure(Error::fromErrno(errno, path, "Cannot read the file"));
        if (count == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

constexpr std::string_view temporaryMarker = ".tmp-";
constexpr std::size_t temporaryDigits = 12;

// Whether a folder entry is named as writes name their temporary files: ".NAME.tmp-" and 12 hex digits.
bool isTemporaryName(std::string_view name)
{
    if (!name.starts_with('.') || name.size() < 1 + temporaryMarker.size() + temporaryDigits)
        return false;
    const std::string_view digits = name.substr(name.size() - temporaryDigits);
    return name.substr(0, name.size() - temporaryDigits).ends_with(temporaryMarker)
        && digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Takes the exclusive lock of a new temporary file; false when the file lost its name before that.
bool holdsLinkedFile(int fd)
{
    struct stat status { };
    return retryOnInterrupt([&] { return ::flock(fd, LOCK_EX); }) == 0 && ::fstat(fd, &status) == 0
        && status.st_nlink > 0;
}

std::string temporaryName(const std::string& name)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device random;
    std::string suffix;
    for (std::size_t i = 0; i < temporaryDigits; ++i)
        suffix += digits[random() % 16];
    return "." + name + std::string(temporaryMarker) + suffix;
}

// Whether a record file may take the place of `name` in the folder: nothing is there, or a regular file
// (through a symbolic link too). Anything else someone put there is left alone, as reading leaves it.
Result<void> mayReplace(int directory, const std::string& name, const std::string& path)
{
    struct stat status { };
    if (::fstatat(directory, name.c_str(), &status, 0) != 0)
        return {};
    if (!S_ISREG(status.st_mode))
        return failure(Error::notRegularFile(path));
    return {};
}

// Writes `bytes` to a new file beside `path`, flushes it and renames it over `path`, then flushes the
// folder, so that after a crash the file is either the old one or the new one, whole.
Result<void> replaceDurably(const std::string& path, std::string_view bytes)
{
    const std::string folder = Paths::parent(path);
    const std::string name = Paths::lastComponent(path);
    const UniqueFd directory(
        retryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!directory)
        return failure(Error::fromErrno(errno, folder, "Cannot open the folder"));

    std::string temporary;
    UniqueFd file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = temporaryName(name);
        file = UniqueFd(retryOnInterrupt([&] {
            return ::openat(
                directory.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        }));
        if (!file && errno != EEXIST)
            return failure(Error::fromErrno(errno, path, "Cannot create a temporary file for"));
        // Held until the file is renamed into place and closed: it tells removeAbandonedTemporaries that
        // a writer is alive. Should a cleanup have removed the file in the instant before it was taken,
        // the next name is tried.
        if (file && !holdsLinkedFile(file.get()))
            file.reset();
    }
    if (!file)
        return failure(Error::fromErrno(EEXIST, path, "Cannot create a temporary file for"));

    Result<void> written;
    if (const int error = writeAll(file.get(), bytes))
        written = failure(Error::fromErrno(error, path, "Cannot write the file"));
    if (written && ::fsync(file.get()) != 0)
        written = failure(Error::fromErrno(errno, path, "Cannot flush the file"));
    if (written)
        written = mayReplace(directory.get(), name, path);
    // The temporary file stays open, and so locked, until it has its final name: a start-up cleanup that
    // ran in between would take it for abandoned and remove it from under the rename.
    if (written && ::renameat(directory.get(), temporary.c_str(), directory.get(), name.c_str()) != 0)
        written = failure(Error::fromErrno(errno, path, "Cannot replace the file"));
    if (!written) {
        ::unlinkat(directory.get(), temporary.c_str(), 0);
        return written;
    }
    if (::fsync(directory.get()) != 0)
        return failure(
            Error::fromErrno(errno, folder, "The file was replaced, but its folder could not be flushed"));
    return {};
}

} // namespace

Result<std::string> encodeJSON(const JSON& value)
{
    return Lzfse::encode(dumpJSON(value));
}

Result<JSON> decodeJSON(std::string_view bytes)
{
    return Lzfse::decode(bytes).and_then([](const std::string& text) { return parseJSON(text); });
}

Result<JSON> readJSON(const std::string& path)
{
    return readWholeFile(path).and_then(decodeJSON).map_error([&](Error error) {
        return withPath(std::move(error), path);
    });
}

Result<std::string> readFile(const std::string& path)
{
    return readWholeFile(path);
}

SalvagedList salvageList(std::string_view bytes)
{
    Lzfse::Salvaged decoded = Lzfse::decodeSalvaging(bytes);
    if (!decoded.damage) {
        if (Result<JSON> whole = parseJSON(decoded.decoded); whole && whole->is_array()) {
            SalvagedList list;
            for (JSON& element : *whole)
                list.elements.push_back(std::move(element));
            return list;
        }
    }
    SalvagedList list = salvageElements(decoded.decoded);
    // A stream damaged part way hides whatever came after the damage.
    if (decoded.damage)
        list.restLost = true;
    return list;
}

std::size_t removeAbandonedTemporaries(const std::string& folder)
{
    const UniqueFd directory(
        retryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!directory)
        return 0;
    std::vector<std::string> names;
    (void)BulkDirectoryReader().forEachName(directory.get(), [&](std::string_view name, unsigned char type) {
        if (type == DT_REG && isTemporaryName(name))
            names.emplace_back(name);
    });
    std::size_t removed = 0;
    for (const std::string& name : names) {
        const UniqueFd file(retryOnInterrupt([&] {
            return ::openat(directory.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }));
        // A writer that is alive holds the lock; one that died let it go with its descriptors.
        if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlinkat(directory.get(), name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

Result<void> writeJSON(const JSON& value, const std::string& path)
{
    if (auto made = FolderAccess::makeFolders(Paths::parent(path), 0777); !made)
        return failure(
            Error::fromErrno(made.error().systemErrno, made.error().path, "Cannot create the folder"));
    const Result<std::string> bytes = encodeJSON(value);
    if (!bytes)
        return failure(withPath(bytes.error(), path));
    return replaceDurably(path, *bytes);
}

} // namespace spacehound::CompressedJSON
