// The digests of the duplicate finder. A path is read only while it is still a regular file of the size
// the scan recorded: it is opened without following a final link and without blocking, so a link or a
// FIFO put in its place after the scan is skipped rather than followed or waited on, and a file that
// changed length gives no digest instead of a wrong one. Reading leaves the file's access time as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "Duplicates/DuplicateFinder.hpp"
#include "Duplicates/Sha256.hpp"
#include "SpacehoundCore/UniqueFd.hpp"
#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound {
namespace {

constexpr std::size_t sampleLength = DuplicateFinder::sampleEndLength;
constexpr std::size_t chunkLength = 1048576;

UniqueFd openRegularFile(const std::string& path, std::uint64_t size)
{
    UniqueFd fd = openUntouched(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status { };
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uint64_t>(status.st_size) != size)
        return {};
    return fd;
}

// Reads up to `buffer.size()` bytes at `offset`, going on after short reads; the count read (less only at
// the end of the file), or nothing when a read fails.
std::optional<std::size_t> readAt(int fd, std::span<unsigned char> buffer, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = retryOnInterrupt([&] {
            return ::pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        });
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

// One buffer per thread, so hashing many files does not map and unmap a megabyte for each.
std::span<unsigned char> threadBuffer(std::size_t length)
{
    thread_local std::vector<unsigned char> buffer;
    if (buffer.size() < length)
        buffer.resize(length);
    return { buffer.data(), length };
}

// Feeds `length` bytes from `offset` to the digest; false unless all of them could be read.
bool feed(Sha256& digest, int fd, std::uint64_t offset, std::uint64_t length)
{
    while (length > 0) {
        const std::span<unsigned char> buffer = threadBuffer(std::min<std::uint64_t>(length, chunkLength));
        const auto count = readAt(fd, buffer, offset);
        if (!count || *count != buffer.size())
            return false;
        digest.update(buffer);
        offset += buffer.size();
        length -= buffer.size();
    }
    return true;
}

// True when nothing lies past `size`: a file that grew while it was read must not pass as its old self.
bool endsAt(int fd, std::uint64_t size)
{
    unsigned char probe = 0;
    const auto count = readAt(fd, { &probe, 1 }, size);
    return count && *count == 0;
}

// The `length` bytes at `offset`, or nothing unless every one of them could be read.
std::optional<std::string> bytesAt(int fd, std::uint64_t offset, std::uint64_t length)
{
    std::string bytes(length, '\0');
    const auto count = readAt(fd, { reinterpret_cast<unsigned char*>(bytes.data()), bytes.size() }, offset);
    if (!count || *count != length)
        return std::nullopt;
    return bytes;
}

// The bytes from `offset` to `size`, or nothing unless they could all be read and the file ends there.
std::optional<std::string> bytesToEnd(int fd, std::uint64_t offset, std::uint64_t size)
{
    auto bytes = bytesAt(fd, offset, size - offset);
    if (!bytes || !endsAt(fd, size))
        return std::nullopt;
    return bytes;
}

std::span<const unsigned char> asBytes(std::string_view bytes)
{
    return { reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() };
}

} // namespace

std::optional<std::string> DuplicateFinder::sampleBytes(const std::string& path, std::uint64_t size)
{
    const UniqueFd fd = openRegularFile(path, size);
    if (!fd || size == 0)
        return std::nullopt;
    if (size <= wholeSampleLimit)
        return bytesToEnd(fd.get(), 0, size);
    auto bytes = bytesAt(fd.get(), 0, sampleLength);
    const auto tail = bytesAt(fd.get(), size - sampleLength, sampleLength);
    if (!bytes || !tail)
        return std::nullopt;
    bytes->append(*tail);
    return bytes;
}

std::optional<std::string> DuplicateFinder::bytesFrom(
    const std::string& path, std::uint64_t size, std::uint64_t offset)
{
    const UniqueFd fd = openRegularFile(path, size);
    if (!fd || offset > size)
        return std::nullopt;
    return bytesToEnd(fd.get(), offset, size);
}

std::optional<DuplicateFinder::Sample> DuplicateFinder::sampleOf(std::string_view bytes, std::uint64_t size)
{
    Sha256 digest;
    std::optional<Sha256> head;
    if (size > wholeSampleLimit) {
        digest.update(asBytes(bytes.substr(0, sampleLength)));
        head = digest;
        bytes.remove_prefix(std::min(bytes.size(), sampleLength));
    }
    digest.update(asBytes(bytes));
    auto text = digest.hexDigest();
    if (!text)
        return std::nullopt;
    return Sample { .digest = std::move(*text), .head = std::move(head) };
}

std::optional<std::string> DuplicateFinder::digestFrom(
    const std::optional<Sha256>& head, std::string_view rest)
{
    Sha256 digest = head ? *head : Sha256();
    digest.update(asBytes(rest));
    return digest.hexDigest();
}

std::optional<DuplicateFinder::Sample> DuplicateFinder::sample(const std::string& path, std::uint64_t size)
{
    const auto bytes = sampleBytes(path, size);
    return bytes ? sampleOf(*bytes, size) : std::nullopt;
}

std::optional<std::string> DuplicateFinder::sampleHash(const std::string& path, std::uint64_t size)
{
    auto taken = sample(path, size);
    return taken ? std::optional(std::move(taken->digest)) : std::nullopt;
}

std::optional<std::string> DuplicateFinder::fullHash(
    const std::string& path, std::uint64_t size, const std::optional<Sha256>& head)
{
    const UniqueFd fd = openRegularFile(path, size);
    if (!fd)
        return std::nullopt;
    const std::uint64_t start = head ? std::min<std::uint64_t>(sampleLength, size) : 0;
    Sha256 digest = head ? *head : Sha256();
    if (!feed(digest, fd.get(), start, size - start) || !endsAt(fd.get(), size))
        return std::nullopt;
    return digest.hexDigest();
}

std::optional<std::string> DuplicateFinder::fullHash(const std::string& path, std::uint64_t size)
{
    return fullHash(path, size, std::nullopt);
}

} // namespace spacehound
