/*
 * Reads names and files out of a SquashFS image embedded in a larger file, by giving libsquashfs a
 * file object that shifts and bounds each read. Opening goes in a fixed order: descriptor, shifted
 * file, superblock, compressor, readers, fragment table, each step using what the earlier ones
 * filled in. After that, a lookup turns a path into an inode, and reading a file follows links by
 * normalizing each target as text and looking it up again. The directory reader keeps its position
 * between calls, so even the const methods change shared state.
 */
#include "AppInventory/SquashImage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqfs/compressor.h>
#include <sqfs/data_reader.h>
#include <sqfs/dir.h>
#include <sqfs/dir_reader.h>
#include <sqfs/error.h>
#include <sqfs/inode.h>
#include <sqfs/io.h>
#include <sqfs/super.h>

#include <cerrno>
#include <limits>

#include "SpacehoundCore/UniqueFd.hpp"
#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound {
namespace {

// Frees a libsquashfs object through its own destroy function.
struct Destroy {
    void operator()(void* object) const { sqfs_destroy(object); }
};
// Frees memory libsquashfs handed out (inodes, directory entries).
struct Free {
    void operator()(void* memory) const { sqfs_free(memory); }
};

using Inode = std::unique_ptr<sqfs_inode_generic_t, Free>;

// libsquashfs reads its image through this: positions are counted from the image's first byte, which lies
// `offset` bytes into the file. Reading past the image's end is refused, so a damaged table cannot make it
// read the bytes that follow.
struct OffsetFile {
    sqfs_file_t base {}; // first, so the library's pointer is this object's
    int fd = -1; // borrowed from the image
    std::uint64_t offset = 0;
    std::uint64_t size = 0; // of the image part

    static int readAt(sqfs_file_t* file, sqfs_u64 at, void* buffer, std::size_t size)
    {
        const auto* self = reinterpret_cast<OffsetFile*>(file);
        // The second test subtracts instead of adding, so a huge position cannot overflow past it.
        // With an image of 100 bytes, a read of 20 at 90 is refused because 20 is more than the 10
        // left.
        if (at > self->size || size > self->size - at)
            return SQFS_ERROR_OUT_OF_BOUNDS;
        auto* bytes = static_cast<char*>(buffer);
        // pread may return fewer bytes than asked for, so the loop goes on until the buffer is
        // full. It takes its position as an argument and leaves the descriptor's own untouched.
        while (size > 0) {
            const ssize_t got = retryOnInterrupt(
                [&] { return ::pread(self->fd, bytes, size, static_cast<off_t>(self->offset + at)); });
            if (got < 0)
                return SQFS_ERROR_IO;
            if (got == 0)
                return SQFS_ERROR_OUT_OF_BOUNDS; // the file shrank under us
            bytes += got;
            at += static_cast<std::uint64_t>(got);
            size -= static_cast<std::size_t>(got);
        }
        return 0;
    }
    // Writing and truncating are refused, as the image is only ever read.
    static int writeAt(sqfs_file_t*, sqfs_u64, const void*, std::size_t) { return SQFS_ERROR_UNSUPPORTED; }
    static sqfs_u64 sizeOf(const sqfs_file_t* file)
    {
        return reinterpret_cast<const OffsetFile*>(file)->size;
    }
    static int truncateTo(sqfs_file_t*, sqfs_u64) { return SQFS_ERROR_UNSUPPORTED; }
    static void destroy(sqfs_object_t* object) { delete reinterpret_cast<OffsetFile*>(object); }

    // Fills in the table of functions the library calls. The returned pointer owns the whole
    // OffsetFile: its deleter reaches the destroy function set here, which deletes the object
    // around the base. The descriptor is not closed with it and must stay open as long as the
    // object is used.
    static std::unique_ptr<sqfs_file_t, Destroy> make(int fd, std::uint64_t offset, std::uint64_t size)
    {
        auto file = std::make_unique<OffsetFile>();
        file->base.base.destroy = &destroy;
        file->base.read_at = &readAt;
        file->base.write_at = &writeAt;
        file->base.get_size = &sizeOf;
        file->base.truncate = &truncateTo;
        file->fd = fd;
        file->offset = offset;
        file->size = size;
        return std::unique_ptr<sqfs_file_t, Destroy>(&file.release()->base);
    }
};

// Keeps apart the two codes a caller can act on, a missing entry and an unsupported feature; the
// rest, read errors included, become invalid data with the library's code in the text.
Error imageError(int code, const std::string& path, std::string_view what)
{
    const std::string detail = std::string(what) + " (SquashFS error " + std::to_string(code) + ")";
    if (code == SQFS_ERROR_NO_ENTRY)
        return Error { ErrorCode::notFound, 0, path, detail };
    if (code == SQFS_ERROR_UNSUPPORTED)
        return Error { ErrorCode::unsupported, 0, path, detail };
    return Error::invalidData(detail, path);
}

// SquashFS stores a link in a basic or an extended inode, and either may occur, so both types are
// tested here and for files below.
bool isLink(const sqfs_inode_generic_t& inode)
{
    return inode.base.type == SQFS_INODE_SLINK || inode.base.type == SQFS_INODE_EXT_SLINK;
}

bool isFile(const sqfs_inode_generic_t& inode)
{
    return inode.base.type == SQFS_INODE_FILE || inode.base.type == SQFS_INODE_EXT_FILE;
}

// The target's bytes lie behind the inode, and the result points into them, so it is valid only
// while the inode lives. A stated length beyond the bytes present gives an empty target, which
// readFile refuses.
std::string_view linkTarget(const sqfs_inode_generic_t& inode)
{
    const sqfs_u32 length = inode.base.type == SQFS_INODE_EXT_SLINK ? inode.data.slink_ext.target_size
                                                                    : inode.data.slink.target_size;
    if (length > inode.payload_bytes_used)
        return {};
    return { reinterpret_cast<const char*>(inode.extra), length };
}

// "usr/bin/app" gives "usr/bin"; a name directly in the root gives an empty text.
std::string_view parentOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view {} : path.substr(0, slash);
}

} // namespace

// Members are destroyed from last to first, so the order matters: the readers go before the
// compressor and the file they were made with, and the file before the descriptor it borrows. As
// this lies on the heap, moving a SquashImage leaves the addresses given to the library unchanged.
struct SquashImage::Parts {
    std::string path; // of the file, for errors
    UniqueFd fd;
    std::unique_ptr<sqfs_file_t, Destroy> file;
    sqfs_super_t super {};
    std::unique_ptr<sqfs_compressor_t, Destroy> compressor;
    std::unique_ptr<sqfs_dir_reader_t, Destroy> directories;
    std::unique_ptr<sqfs_data_reader_t, Destroy> data;

    // Looks up a normalized path from the root; the empty path stands for the root folder itself.
    // The inode belongs to the caller.
    Result<Inode> find(const std::string& inside) const
    {
        sqfs_inode_generic_t* found = nullptr;
        const int code = inside.empty()
            ? sqfs_dir_reader_get_root_inode(directories.get(), &found)
            : sqfs_dir_reader_find_by_path(directories.get(), nullptr, inside.c_str(), &found);
        if (code != 0)
            return failure(imageError(code, path, "No \"" + inside + "\" in the image"));
        return Inode(found);
    }

    Result<std::string> read(const sqfs_inode_generic_t& inode, std::size_t limit) const
    {
        sqfs_u64 size = 0;
        if (const int code = sqfs_inode_get_file_size(&inode, &size); code != 0)
            return failure(imageError(code, path, "A file's size cannot be read"));
        // The size is the image's own claim, so it is held against the limit before any memory is
        // set aside for it.
        if (size > limit)
            return failure(
                Error::invalidData("The file is larger than " + std::to_string(limit) + " bytes", path));
        std::string bytes(static_cast<std::size_t>(size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            // The library returns the count as a signed 32-bit number, so one request may not ask
            // for more than such a number can hold.
            const auto chunk = static_cast<sqfs_u32>(
                std::min<std::size_t>(bytes.size() - done, std::numeric_limits<std::int32_t>::max()));
            const sqfs_s32 got = sqfs_data_reader_read(data.get(), &inode, done, bytes.data() + done, chunk);
            if (got < 0)
                return failure(imageError(got, path, "A file in the image cannot be read"));
            // A read of nothing would otherwise repeat forever, since the position would no longer
            // advance.
            if (got == 0)
                return failure(Error::invalidData("A file in the image ends early", path));
            done += static_cast<std::size_t>(got);
        }
        return bytes;
    }
};

SquashImage::SquashImage(std::unique_ptr<Parts> parts)
    : m_parts(std::move(parts))
{
}

// The move operations and the destructor are defined here because the unique_ptr needs Parts to be
// complete to delete it, and the header only declares it.
SquashImage::SquashImage(SquashImage&&) noexcept = default;
SquashImage& SquashImage::operator=(SquashImage&&) noexcept = default;
SquashImage::~SquashImage() = default;

Result<SquashImage> SquashImage::open(const std::string& path, std::uint64_t offset)
{
    auto parts = std::make_unique<Parts>();
    parts->path = path;
    // O_NONBLOCK keeps the open from waiting when the path names a pipe without a writer; the
    // regular file test below then turns it away.
    parts->fd = openUntouched(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (!parts->fd)
        return failure(Error::fromErrno(errno, path, "The image cannot be opened"));
    struct stat status { };
    if (::fstat(parts->fd.get(), &status) != 0)
        return failure(Error::fromErrno(errno, path, "The image cannot be examined"));
    // The offset is tested before it is subtracted from the size below, where a larger one would
    // wrap around to a huge image length.
    if (!S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) < offset)
        return failure(Error::invalidData("No SquashFS image where one should begin", path));
    // The image is taken to reach to the end of the file. Its true length is in the superblock,
    // which can be read only through this object.
    parts->file
        = OffsetFile::make(parts->fd.get(), offset, static_cast<std::uint64_t>(status.st_size) - offset);

    if (const int code = sqfs_super_read(&parts->super, parts->file.get()); code != 0)
        return failure(imageError(code, path, "No SquashFS image where one should begin"));
    sqfs_compressor_config_t config {};
    sqfs_compressor_t* compressor = nullptr;
    // The superblock names the compression and the block size, so it must have been read by now.
    // The flag asks for a compressor that unpacks.
    int code = sqfs_compressor_config_init(&config, static_cast<SQFS_COMPRESSOR>(parts->super.compression_id),
        parts->super.block_size, SQFS_COMP_FLAG_UNCOMPRESS);
    if (code == 0)
        code = sqfs_compressor_create(&config, &compressor);
    if (code != 0)
        return failure(imageError(code, path, "The image's compression cannot be read"));
    // Ownership passes to the parts before the next step can fail, so each return below frees the
    // compressor; the raw pointer remains usable.
    parts->compressor.reset(compressor);
    // An image stores compressor options only when this flag is set; without it there is nothing
    // to read at that place.
    if ((parts->super.flags & SQFS_FLAG_COMPRESSOR_OPTIONS) != 0) {
        if (code = compressor->read_options(compressor, parts->file.get()); code != 0)
            return failure(imageError(code, path, "The image's compression options cannot be read"));
    }
    parts->directories.reset(sqfs_dir_reader_create(&parts->super, compressor, parts->file.get(), 0));
    parts->data.reset(sqfs_data_reader_create(parts->file.get(), parts->super.block_size, compressor, 0));
    if (!parts->directories || !parts->data)
        return failure(imageError(SQFS_ERROR_ALLOC, path, "The image's readers cannot be made"));
    // The ends of files may be packed together in shared fragment blocks, and the data reader
    // needs this table to find them.
    if (code = sqfs_data_reader_load_fragment_table(parts->data.get(), &parts->super); code != 0)
        return failure(imageError(code, path, "The image's fragment table cannot be read"));
    return SquashImage(std::move(parts));
}

Result<std::vector<std::string>> SquashImage::rootNames() const
{
    auto root = m_parts->find({});
    if (!root)
        return failure(root.error());
    // Opening the folder sets the shared reader to its start, so each call lists it anew.
    if (const int code = sqfs_dir_reader_open_dir(m_parts->directories.get(), root->get(), 0); code != 0)
        return failure(imageError(code, m_parts->path, "The image's root folder cannot be read"));
    std::vector<std::string> names;
    for (;;) {
        sqfs_dir_entry_t* raw = nullptr;
        const int code = sqfs_dir_reader_read(m_parts->directories.get(), &raw);
        // A positive code marks the end of the folder, a negative one an error, and zero an entry.
        if (code > 0)
            return names;
        if (code < 0)
            return failure(imageError(code, m_parts->path, "The image's root folder cannot be read"));
        const std::unique_ptr<sqfs_dir_entry_t, Free> entry(raw);
        // The format stores a name's length less one, so "usr" is stored with 2 and the length is
        // given here as 3.
        names.emplace_back(reinterpret_cast<const char*>(entry->name), std::size_t { entry->size } + 1);
    }
}

Result<std::string> SquashImage::readFile(std::string_view path, std::size_t limit) const
{
    auto current = normalizedInside(path);
    // Pass 0 looks up the path itself and each later pass one link target. With a limit of 8 that
    // makes nine lookups, so a file behind eight links is still read and a ninth link ends the
    // loop.
    for (int hop = 0; current && hop <= linkLimit; ++hop) {
        auto inode = m_parts->find(*current);
        if (!inode)
            return failure(inode.error());
        if (isFile(**inode))
            return m_parts->read(**inode, limit);
        if (!isLink(**inode))
            return failure(Error::invalidData("\"" + *current + "\" is not a file", m_parts->path));
        const std::string_view target = linkTarget(**inode);
        if (target.empty() || target.starts_with('/'))
            return failure(Error::invalidData("A link in the image leads out of it", m_parts->path));
        // A target is relative to the folder of its link: "usr/share/icon.png" leading to
        // "../lib/a.png" becomes "usr/share/../lib/a.png" and then "usr/lib/a.png". For a link in
        // the root, the leading slash is dropped as an empty part.
        current = normalizedInside(std::string(parentOf(*current)) + "/" + std::string(target));
    }
    // The loop ends for two reasons, told apart here: a path that climbed above the root is empty,
    // while one still set means too many links.
    if (!current)
        return failure(Error::invalidData("A link in the image leads out of it", m_parts->path));
    return failure(imageError(SQFS_ERROR_LINK_LOOP, m_parts->path, "Links in the image go round in a loop"));
}

std::optional<std::string> normalizedInside(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            // Works on the text alone: the part before is taken away without asking whether it is
            // a link.
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // With no parts left the result is an empty text, not nothing, and find takes it as the root.
    std::string joined;
    for (const std::string_view part : parts) {
        if (!joined.empty())
            joined += '/';
        joined += part;
    }
    return joined;
}

} // namespace spacehound
