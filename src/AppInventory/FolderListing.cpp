/*
 * Lists a folder by opening it as a descriptor, turning that into a directory stream and copying
 * out the names; a failure at any step gives nothing rather than a partial list.
 */
#include "AppInventory/FolderListing.hpp"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <memory>

#include "SpacehoundCore/UniqueFd.hpp"
#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound {
namespace {

struct DirClose {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

std::optional<std::vector<std::string>> listFolder(const std::string& path)
{
    UniqueFd folder = openUntouched(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!folder)
        return std::nullopt;
    std::unique_ptr<DIR, DirClose> dir(::fdopendir(folder.get()));
    if (!dir)
        return std::nullopt;
    (void)folder.release(); // the DIR owns the descriptor now
    std::vector<std::string> names;
    for (;;) {
        // A null from readdir means either the end or an error, told apart only by errno, so it is
        // cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    if (errno != 0)
        return std::nullopt;
    return names;
}

} // namespace spacehound
