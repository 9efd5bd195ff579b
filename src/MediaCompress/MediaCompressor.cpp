// Recognising media, choosing which paths to suggest and naming the copies.
#include "MediaCompress/PhotoSource.hpp"

#include <array>

#include "MediaCompress/MediaCompressor.hpp"
#include "MediaCompress/MediaInput.hpp"
#include "MediaCompress/MediaTypeTable.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::MediaCompressor {
namespace {

bool hasVideoTrack(const std::string& path)
{
    const std::unique_ptr<MediaInput> input = MediaInput::open(path);
    return input && input->videoStream();
}

bool isSinglePhoto(const std::string& path)
{
    const std::optional<PhotoSource> photo = openPhoto(path, false);
    return photo && photo->pageCount == 1 && photo->image.width() > 0;
}

// The system's own trees, where media belong to the system or to installed software.
constexpr std::array<std::string_view, 20> systemFolders {
    "/Library",
    "/System",
    "/Applications",
    "/private",
    "/usr",
    "/opt",
    "/bin",
    "/boot",
    "/dev",
    "/etc",
    "/lib",
    "/lib32",
    "/lib64",
    "/libx32",
    "/proc",
    "/run",
    "/sbin",
    "/snap",
    "/sys",
    "/var",
};

// In the home folder: application data, caches and the Trash, where the Library holds them on a Mac.
constexpr std::array<std::string_view, 4> homeDataFolders { "Library", ".cache", ".config", ".local" };

} // namespace

std::optional<MediaKind> kind(const std::string& path)
{
    switch (mediaFileType(pathExtension(path))) {
    case MediaFileType::movie:
        return hasVideoTrack(path) ? std::optional(MediaKind::video) : std::nullopt;
    case MediaFileType::image:
        return isSinglePhoto(path) ? std::optional(MediaKind::image) : std::nullopt;
    case MediaFileType::pdf:
    case MediaFileType::unknown:
        break;
    }
    return std::nullopt;
}

bool isSuggestible(std::string_view path, std::string_view home)
{
    for (const std::string_view name : homeDataFolders) {
        const std::string folder
            = home == "/" ? "/" + std::string(name) : std::string(home) + "/" + std::string(name);
        if (Paths::isSameOrDescendant(path, folder))
            return false;
    }
    for (const std::string_view folder : systemFolders) {
        if (Paths::isSameOrDescendant(path, folder))
            return false;
    }
    return true;
}

std::string outputURL(const std::string& source, std::string_view extension)
{
    const std::string folder = Paths::parent(source);
    const std::string name = Paths::lastComponent(source);
    const std::string_view sourceExtension = pathExtension(name);
    const std::string base
        = sourceExtension.empty() ? name : name.substr(0, name.size() - sourceExtension.size() - 1);
    for (std::int64_t n = 1;; ++n) {
        const std::string suffix = n == 1 ? " (compressed)" : " (compressed " + std::to_string(n) + ")";
        std::string candidate = Paths::appending(base + suffix + "." + std::string(extension), folder);
        if (!ItemInspector::exists(candidate))
            return candidate;
    }
}

} // namespace spacehound::MediaCompressor
