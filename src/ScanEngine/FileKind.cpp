/*
 * Tells an item's kind from its name and its folder and package marks, and gives the fixed texts
 * that go with a kind. For classifying, the name's extension is cut off, lower-cased and looked up
 * in a hash table built on first use and only read afterwards; the two marks then decide whether
 * that result counts. The texts come from one constant array indexed by the enum's value, and
 * fromRawValue goes the other way by comparing against that array's ids.
 */
#include "ScanEngine/FileKind.hpp"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ScanEngine/NameText.hpp"

namespace spacehound::FileKinds {
namespace {

struct Description {
    std::string_view rawValue;
    std::string_view title;
    std::string_view singularTitle;
    std::string_view symbol;
};

// The rows stand in the order of the enum's cases, because describe uses the case's number as the
// index: diskImage is 7 and finds the eighth row. A case added to the enum needs its row at the
// same position here and an entry in allCases, or fromRawValue would not find it.
constexpr std::array<Description, 10> descriptions = { {
    { "folder", "Folders", "Folder", "folder" },
    { "application", "Apps", "App", "square.stack.3d.up" },
    { "image", "Images", "Image", "photo" },
    { "video", "Videos", "Video", "film" },
    { "audio", "Audio", "Audio", "waveform" },
    { "document", "Documents", "Document", "doc.text" },
    { "archive", "Archives", "Archive", "archivebox" },
    { "diskImage", "Disk images", "Disk image", "externaldrive" },
    { "code", "Code", "Code", "chevron.left.forwardslash.chevron.right" },
    { "other", "Other", "Other", "doc" },
} };

const Description& describe(FileKind kind)
{
    return descriptions[static_cast<std::size_t>(kind)];
}

using ExtensionTable = std::unordered_map<std::string_view, FileKind>;

// Lower-case extensions (without the dot) and their kinds. A function-local static is built once even when
// several threads ask at the same moment.
const ExtensionTable& extensionTable()
{
    static const ExtensionTable table = [] {
        const std::pair<FileKind, std::vector<std::string_view>> lists[] = {
            { FileKind::image,
                { "jpg", "jpeg", "png", "heic", "heif", "gif", "tif", "tiff", "webp", "bmp", "cr2", "cr3",
                    "nef", "arw", "dng", "orf", "raf", "rw2", "psd", "svg", "avif", "jxl", "ico", "icns" } },
            { FileKind::video,
                { "mov", "mp4", "m4v", "mkv", "avi", "webm", "mts", "m2ts", "wmv", "flv", "mpg", "mpeg",
                    "3gp", "prproj", "braw", "r3d" } },
            { FileKind::audio,
                { "mp3", "m4a", "aac", "wav", "aif", "aiff", "flac", "ogg", "opus", "alac", "caf", "mid",
                    "midi", "m4b", "m4p" } },
            { FileKind::document,
                { "pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key", "txt", "rtf",
                    "rtfd", "md", "csv", "tsv", "epub", "odt", "ods", "odp", "html", "htm", "eml", "vcf",
                    "ics" } },
            { FileKind::archive,
                { "zip", "tar", "gz", "tgz", "bz2", "xz", "zst", "7z", "rar", "xip", "lz4", "cpio", "jar",
                    "war", "whl" } },
            { FileKind::diskImage,
                { "dmg", "iso", "img", "raw", "sparseimage", "sparsebundle", "vmdk", "qcow2", "vdi",
                    "ipsw" } },
            { FileKind::code,
                { "swift", "m", "mm", "h", "hpp", "c", "cc", "cpp", "js", "jsx", "ts", "tsx", "mjs", "cjs",
                    "py", "rb", "go", "rs", "java", "kt", "kts", "scala", "cs", "php", "pl", "sh", "zsh",
                    "bash", "fish", "lua", "r", "sql", "json", "yaml", "yml", "toml", "xml", "plist", "css",
                    "scss", "sass", "less", "vue", "svelte", "dart", "ex", "exs", "erl", "hs", "ml", "zig",
                    "nim", "gradle", "cmake", "ipynb" } },
            // An AppImage is a program in one file.
            { FileKind::application, { "app", "appimage" } },
        };
        ExtensionTable built;
        for (const auto& [kind, extensions] : lists) {
            // Assignment rather than insertion: an extension put in two lists would take the kind
            // of the later one.
            for (const std::string_view extension : extensions)
                built[extension] = kind;
        }
        return built;
    }();
    return table;
}

std::optional<FileKind> kindOfExtension(std::string_view name)
{
    const std::optional<std::string_view> extension = nameExtension(name);
    // Covers names without an extension, such as ".zshrc", and those ending in a dot, such as
    // "notes.", whose extension is present but empty.
    if (!extension || extension->empty())
        return std::nullopt;
    const auto found = extensionTable().find(lowercasedExtension(*extension));
    if (found == extensionTable().end())
        return std::nullopt;
    return found->second;
}

} // namespace

FileKind classify(std::string_view name, bool isDirectory, bool isPackage)
{
    const std::optional<FileKind> kind = kindOfExtension(name);
    if (!isDirectory)
        return kind.value_or(FileKind::other);
    // A package keeps its kind only as an app or a disk image: "Tool.app" is an application, while
    // a package named "Letter.rtfd" is a folder although rtfd is listed as a document. An absent
    // kind equals neither case, so the dereference below has a value.
    if (isPackage && (kind == FileKind::application || kind == FileKind::diskImage))
        return *kind;
    return FileKind::folder;
}

std::string_view rawValue(FileKind kind)
{
    return describe(kind).rawValue;
}

// The match is exact and case-sensitive: "diskImage" gives the case, "diskimage" gives nothing.
std::optional<FileKind> fromRawValue(std::string_view text)
{
    for (const FileKind kind : allCases) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

std::string_view title(FileKind kind)
{
    return describe(kind).title;
}

std::string_view singularTitle(FileKind kind)
{
    return describe(kind).singularTitle;
}

std::string_view symbol(FileKind kind)
{
    return describe(kind).symbol;
}

} // namespace spacehound::FileKinds
