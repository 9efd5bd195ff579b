/*
 * Resolves wildcard paths against the disk by keeping a list of the paths reached so far, which
 * starts as "/" and is replaced once per pattern component. A component with a wildcard is
 * resolved by listing each reached folder, a literal one by a single check per path, so no folder
 * is listed without need. An empty list ends the walk at once. A separate probe can then tell
 * whether permissions may explain an empty result.
 */
#include "CleanupRules/PathPattern.hpp"

#include <algorithm>
#include <utility>

#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/PathGlob.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::PathPattern {
namespace {

// What the next component may step through: the last component may be anything that exists; every
// earlier one must be a real folder.
enum class Position { inner, last };

struct Listed {
    std::string name;
    bool isFolder = false;
};

// Sorting makes the expansion repeatable, since a file system promises no order for its listing.
std::vector<Listed> sortedEntries(BulkDirectoryReader& reader, const std::string& folder)
{
    std::vector<Listed> entries;
    // A folder that cannot be read (or fails part way) keeps what was listed of it.
    (void)reader.forEachEntry(folder, [&](std::string_view name, const EntryInfo& info) {
        entries.push_back({ std::string(name), info.kind == EntryKind::directory });
    });
    std::sort(
        entries.begin(), entries.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return entries;
}

// Matches stay grouped by parent, in the order of `current`, and sorted only within each parent.
std::vector<std::string> expandWildcard(BulkDirectoryReader& reader, const std::vector<std::string>& current,
    const std::string& component, Position position)
{
    std::vector<std::string> next;
    for (const std::string& folder : current) {
        for (const Listed& entry : sortedEntries(reader, folder)) {
            // The folder test comes before the pattern test, so in an inner position a plain file
            // is dropped without being matched.
            if ((position == Position::last || entry.isFolder)
                && PathGlob::matchesName(entry.name, component))
                next.push_back(Paths::appending(entry.name, folder));
        }
    }
    return next;
}

std::vector<std::string> expandLiteral(
    const std::vector<std::string>& current, const std::string& component, Position position)
{
    std::vector<std::string> next;
    for (const std::string& folder : current) {
        std::string path = Paths::appending(component, folder);
        if (position == Position::last ? ItemInspector::exists(path) : ItemInspector::isDirectory(path))
            next.push_back(std::move(path));
    }
    return next;
}

} // namespace

bool hasWildcard(std::string_view component)
{
    return component.find_first_of("*?[") != std::string_view::npos;
}

std::vector<std::string> expand(std::string_view pattern, std::string_view home)
{
    const std::string expanded = Paths::expandingTilde(pattern, home);
    if (!expanded.starts_with('/'))
        return {};
    const std::vector<std::string> components = Paths::components(expanded);
    BulkDirectoryReader reader;
    std::vector<std::string> current { "/" };
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Position position = i + 1 == components.size() ? Position::last : Position::inner;
        current = hasWildcard(components[i]) ? expandWildcard(reader, current, components[i], position)
                                             : expandLiteral(current, components[i], position);
        if (current.empty())
            return {};
    }
    return current;
}

bool isBlocked(std::string_view pattern, std::string_view home)
{
    const std::string expanded = Paths::expandingTilde(pattern, home);
    if (!expanded.starts_with('/'))
        return false;
    std::string literalPrefix;
    for (const std::string& component : Paths::components(expanded)) {
        if (hasWildcard(component))
            break;
        literalPrefix += '/';
        literalPrefix += component;
    }
    const std::string probe
        = hasWildcard(Paths::lastComponent(expanded)) ? literalPrefix : Paths::parent(literalPrefix);
    if (!probe.starts_with('/') || !ItemInspector::exists(probe))
        return false;
    const auto opened = BulkDirectoryReader::openDirectory(probe);
    return !opened && opened.error().isPermissionDenied();
}

} // namespace spacehound::PathPattern
