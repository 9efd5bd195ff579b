/*
 * Indexes open files twice: a hash map answers for a path itself, and a sorted list of the same
 * keys finds an open file below a folder. Entries and questions get the same normalisation, so
 * they compare alike.
 */
#include "SafetyGuard/OpenFilesSnapshot.hpp"

#include <algorithm>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

OpenFilesSnapshot::OpenFilesSnapshot(const std::vector<Entry>& entries, bool isComplete)
    : m_isComplete(isComplete)
{
    for (const Entry& entry : entries)
        m_byPath.insert_or_assign(Paths::firmlinkNormalized(entry.path), entry.holder);
    m_sortedPaths.reserve(m_byPath.size());
    for (const auto& [path, holder] : m_byPath)
        m_sortedPaths.push_back(path);
    std::sort(m_sortedPaths.begin(), m_sortedPaths.end());
}

const OpenFilesSnapshot& OpenFilesSnapshot::empty()
{
    static const OpenFilesSnapshot snapshot({});
    return snapshot;
}

OpenFilesSnapshot OpenFilesSnapshot::unknown()
{
    return OpenFilesSnapshot({}, false);
}

std::optional<OpenFilesSnapshot::Holder> OpenFilesSnapshot::holder(const std::string& path) const
{
    const std::string key = Paths::firmlinkNormalized(path);
    if (const auto found = m_byPath.find(key); found != m_byPath.end())
        return found->second;
    // The closing slash keeps "/a/b" from matching "/a/bc"; the root already ends in one. Paths
    // sharing a prefix sort together, so testing the first key not less than it is enough.
    const std::string prefix = key == "/" ? key : key + "/";
    const auto below = std::lower_bound(m_sortedPaths.begin(), m_sortedPaths.end(), prefix);
    if (below != m_sortedPaths.end() && below->starts_with(prefix))
        return m_byPath.at(*below);
    return std::nullopt;
}

} // namespace spacehound
