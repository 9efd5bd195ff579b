/*
 * Finds the user's home folder and splits, joins and compares POSIX paths as plain text. The file
 * system is consulted only through realPath(), which home() also uses; the other functions see
 * nothing but the bytes they are given, so symbolic links must be resolved beforehand where they
 * matter. Prefix tests accept a match only where it ends at a slash, which keeps sibling names
 * apart.
 */
#include "SpacehoundCore/Paths.hpp"

#include <climits>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace spacehound::Paths {
namespace {

std::string unresolvedHome()
{
    // An empty HOME counts as unset.
    if (const char* value = std::getenv("HOME"); value && *value)
        return value;
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit; cast to size_t, that would ask for an enormous
    // buffer.
    if (bufferSize <= 0)
        bufferSize = 16384;
    // The entry's strings live in this buffer, so pw_dir must be copied into the result before it
    // goes.
    std::string buffer(static_cast<std::size_t>(bufferSize), '\0');
    passwd entry {};
    passwd* found = nullptr;
    // A user without an entry still yields 0, with found left null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

constexpr std::string_view dataVolumePrefix = "/System/Volumes/Data";

} // namespace

std::string home()
{
    std::string path = unresolvedHome();
    return realPath(path).value_or(path);
}

std::optional<std::string> realPath(const std::string& path)
{
    // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

std::string expandingTilde(std::string_view path, std::string_view home)
{
    if (path == "~")
        return std::string(home);
    if (path.starts_with("~/"))
        return std::string(home).append(path.substr(1));
    return std::string(path);
}

std::string abbreviatingHome(std::string_view path, std::string_view home)
{
    if (path == home)
        return "~";
    // The size test keeps the index in range; the slash test leaves "/home/alan" alone when home
    // is "/home/al".
    if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')
        return std::string("~").append(path.substr(home.size()));
    return std::string(path);
}

std::string firmlinkNormalized(std::string_view path)
{
    if (path.size() > dataVolumePrefix.size() && path.starts_with(dataVolumePrefix)
        && path[dataVolumePrefix.size()] == '/')
        return std::string(path.substr(dataVolumePrefix.size()));
    return std::string(path);
}

std::vector<std::string> components(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        // "/a//b/" gives "a" and "b": the parts at offsets 0 and 3 are empty.
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string parent(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // Without this case the substring for "/x" would be empty.
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string lastComponent(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string appending(std::string_view name, std::string_view parent)
{
    std::string path;
    path.reserve(parent.size() + 1 + name.size());
    path.append(parent);
    if (parent != "/")
        path += '/';
    path.append(name);
    return path;
}

bool isSameOrDescendant(std::string_view path, std::string_view ancestor)
{
    if (ancestor == "/")
        return path.starts_with('/');
    if (path == ancestor)
        return true;
    // The ancestor's own slash is the boundary here: "/a/" holds "/a/b" but not "/a".
    if (ancestor.ends_with('/'))
        return path.starts_with(ancestor);
    return path.size() > ancestor.size() && path.starts_with(ancestor) && path[ancestor.size()] == '/';
}

bool isDescendant(std::string_view path, std::string_view ancestor)
{
    return path != ancestor && isSameOrDescendant(path, ancestor);
}

} // namespace spacehound::Paths
