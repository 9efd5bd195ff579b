// Choosing which paths to suggest and naming the copies: text and lstat only, so the program can answer
// these without loading the media libraries.
#include <array>

#include "MediaCompress/MediaCompressor.hpp"
#include "MediaCompress/MediaTypeTable.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::MediaCompressor {
namespace {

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

// The home folder's own first component of `path` ("Movies" for ~/Movies/a.mov), empty when `path` is not
// inside the home folder.
std::string_view homeComponent(std::string_view path, std::string_view home)
{
    if (!Paths::isDescendant(path, home))
        return {};
    std::string_view rest = path.substr(home == "/" ? 1 : home.size() + 1);
    return rest.substr(0, rest.find('/'));
}

// In the home folder, application data, caches and the Trash: the Library on a Mac; on Linux every
// dot-folder (~/.cache, ~/.config, ~/.local, ~/.var …) and Snap's data folder ~/snap.
bool isHomeDataPath(std::string_view path, std::string_view home)
{
    const std::string_view first = homeComponent(path, home);
    return first.starts_with('.') || first == "Library" || first == "snap";
}

} // namespace

bool isSuggestible(std::string_view path, std::string_view home)
{
    if (isHomeDataPath(path, home))
        return false;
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
