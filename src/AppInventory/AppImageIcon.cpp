/*
 * Finds an AppImage's icon by working out where its ELF runtime ends, opening the SquashFS image
 * that starts there and trying pictures inside it, best first. The read function drives this: the
 * header's bytes give the offset, the offset opens the image, and then ".DirIcon" and the paths
 * built from the desktop entry's icon name are tried in turn. A picture counts only if it can be
 * read within the size limit and its bytes, not its file name, show a known format. A candidate
 * that fails moves the search on, while a failure to read the header or open the image ends it
 * with an error.
 */
#include "AppInventory/AppImageIcon.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "AppInventory/InventoryText.hpp"
#include "AppInventory/SquashImage.hpp"
#include "Platform/KeyFile.hpp"
#include "SpacehoundCore/UniqueFd.hpp"
#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound::AppImageIcon {
namespace {

constexpr std::size_t elfHeaderSize = 64; // the larger of the two classes' headers

// An unsigned field of `size` bytes at `at`, in the header's byte order.
std::uint64_t field(std::string_view header, std::size_t at, std::size_t size, bool bigEndian)
{
    // Bytes are taken from the most significant down, so the little-endian pair 34 12 gives
    // 0x1234. There is no bounds check: the caller must know that the header holds `at + size`
    // bytes.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(header[at + (bigEndian ? i : size - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// Where a table of `count` entries of `entrySize` bytes at `start` ends; nothing when that overflows.
std::optional<std::uint64_t> tableEnd(std::uint64_t start, std::uint64_t count, std::uint64_t entrySize)
{
    const std::uint64_t length = count * entrySize; // both are 16-bit fields
    // The product stays below 2^32, so only the addition can overflow; comparing against the room
    // left avoids doing the wrapping sum first.
    if (start > UINT64_MAX - length)
        return std::nullopt;
    return start + length;
}

Result<std::string> readHeader(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a named pipe, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const UniqueFd file = openUntouched(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (!file)
        return failure(Error::fromErrno(errno, path, "The AppImage cannot be opened"));
    std::string header(elfHeaderSize, '\0');
    const ssize_t got
        = retryOnInterrupt([&] { return ::pread(file.get(), header.data(), header.size(), 0); });
    if (got < 0)
        return failure(Error::fromErrno(errno, path, "The AppImage cannot be read"));
    // A file shorter than the buffer yields a shorter header, which imageOffset then refuses by
    // its length.
    header.resize(static_cast<std::size_t>(got));
    return header;
}

// The pictures an icon name may stand for, best first.
std::vector<std::string> iconCandidates(const std::string& icon)
{
    std::vector<std::string> candidates;
    // A name that already has an extension is tried as it stands first: "editor.png" before
    // "editor.png.png".
    if (icon.ends_with(".png") || icon.ends_with(".svg"))
        candidates.push_back(icon);
    candidates.push_back(icon + ".png");
    candidates.push_back(icon + ".svg");
    const std::string hicolor = "usr/share/icons/hicolor/";
    candidates.push_back(hicolor + "scalable/apps/" + icon + ".svg");
    for (const char* size : { "512x512", "256x256", "128x128", "96x96", "64x64", "48x48", "32x32" })
        candidates.push_back(hicolor + size + "/apps/" + icon + ".png");
    return candidates;
}

std::optional<Icon> picture(const SquashImage& image, const std::string& inside)
{
    auto bytes = image.readFile(inside, sizeLimit);
    if (!bytes)
        return std::nullopt;
    const auto format = formatOf(*bytes);
    if (!format)
        return std::nullopt;
    return Icon { std::move(*bytes), *format };
}

// The "Icon" of the first desktop entry, by name, in the image's root.
std::optional<std::string> desktopIconName(const SquashImage& image)
{
    // Sorting makes the choice among several desktop entries independent of the order in which the
    // image lists them. An unreadable root counts as an empty one.
    auto names = image.rootNames().value_or(std::vector<std::string> {});
    std::ranges::sort(names);
    const auto entry
        = std::ranges::find_if(names, [](const std::string& name) { return name.ends_with(".desktop"); });
    if (entry == names.end())
        return std::nullopt;
    const auto text = image.readFile(*entry, Platform::KeyFile::sizeLimit);
    if (!text)
        return std::nullopt;
    auto icon = Platform::KeyFile::parse(*text).string(Platform::KeyFile::desktopEntryGroup, "Icon");
    // A name, not a path: the image's own pictures are looked up by it.
    if (!icon || icon->empty() || icon->find('/') != std::string::npos)
        return std::nullopt;
    return icon;
}

} // namespace

std::optional<std::uint64_t> imageOffset(std::string_view header)
{
    // The last field read below ends at byte 62, so this length check covers every access. The
    // literal is split because "\x7f" would otherwise take the E as a further hex digit.
    if (header.size() < elfHeaderSize
        || !header.starts_with("\x7f"
                               "ELF"))
        return std::nullopt;
    const char elfClass = header[4];
    const char encoding = header[5];
    if ((elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2))
        return std::nullopt;
    const bool big = encoding == 2;
    const bool wide = elfClass == 2;
    // Offsets of e_phoff, e_shoff, e_ehsize, e_phentsize, e_phnum, e_shentsize, e_shnum in each class.
    const std::size_t word = wide ? 8 : 4;
    const std::size_t phoffAt = wide ? 0x20 : 0x1C;
    const std::size_t shoffAt = phoffAt + word;
    // The 4 bytes skipped are the flags, which puts the header size at 0x34 in the 64-bit class
    // and 0x28 in the 32-bit one. The four table fields follow it at steps of 2.
    const std::size_t ehsizeAt = shoffAt + word + 4;
    const std::uint64_t headerSize = field(header, ehsizeAt, 2, big);
    const auto programEnd = tableEnd(field(header, phoffAt, word, big), field(header, ehsizeAt + 4, 2, big),
        field(header, ehsizeAt + 2, 2, big));
    const auto sectionEnd = tableEnd(field(header, shoffAt, word, big), field(header, ehsizeAt + 8, 2, big),
        field(header, ehsizeAt + 6, 2, big));
    if (!programEnd || !sectionEnd)
        return std::nullopt;
    // Either table may lie last. A section table at 100000 with 30 entries of 64 bytes ends at
    // 101920, and the image is expected there if nothing else ends later.
    return std::max({ headerSize, *programEnd, *sectionEnd });
}

std::optional<Format> formatOf(std::string_view bytes)
{
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return Format::png;
    // A UTF-8 byte order mark may precede the markup and would hide the "<" tested for below.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    bytes = InventoryText::trimmed(bytes);
    if (!bytes.starts_with('<'))
        return std::nullopt;
    // "<svg" after an optional XML declaration, comments and a doctype, early in the file.
    const std::string_view start = bytes.substr(0, 4096);
    return start.find("<svg") != std::string_view::npos ? std::optional(Format::svg) : std::nullopt;
}

Result<Icon> read(const std::string& appImagePath)
{
    const auto header = readHeader(appImagePath);
    if (!header)
        return failure(header.error());
    const auto offset = imageOffset(*header);
    if (!offset)
        return failure(
            Error { ErrorCode::unsupported, 0, appImagePath, "The file does not begin with an ELF runtime" });
    const auto image = SquashImage::open(appImagePath, *offset);
    if (!image)
        return failure(image.error());
    if (auto icon = picture(*image, ".DirIcon"))
        return std::move(*icon);
    // A missing desktop entry or an unusable icon name ends in the same error as a list of
    // candidates that all failed.
    if (const auto name = desktopIconName(*image)) {
        for (const std::string& candidate : iconCandidates(*name)) {
            if (auto icon = picture(*image, candidate))
                return std::move(*icon);
        }
    }
    return failure(Error { ErrorCode::notFound, 0, appImagePath, "The AppImage holds no PNG or SVG icon" });
}

} // namespace spacehound::AppImageIcon
