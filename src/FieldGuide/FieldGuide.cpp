/*
 * Finds the guide entry that describes a path, or the nearest folder above it. The constructor
 * sorts the patterns into three lists, each in entry order: literal last components by hash,
 * wildcard last components, and bare names. entry searches them in turn and keeps the lowest entry
 * position, and lookup calls it again for each parent. Nothing changes after construction, so the
 * stored positions stay valid.
 */
#include "FieldGuide/FieldGuide.hpp"

#include <utility>

#include "CleanupRules/PathPattern.hpp"
#include "Resources/fieldGuideJSON.hpp"
#include "SpacehoundCore/PathGlob.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

FieldGuide::FieldGuide(std::vector<FieldGuideEntry> entries, std::string home)
    : m_entries(std::move(entries))
    , m_home(std::move(home))
{
    for (std::size_t position = 0; position < m_entries.size(); ++position) {
        for (const std::string& pattern : m_entries[position].paths) {
            std::string expanded = Paths::expandingTilde(pattern, m_home);
            std::string last = Paths::lastComponent(expanded);
            if (PathPattern::hasWildcard(last))
                m_wildcard.push_back({ position, std::move(expanded) });
            else
                m_literal[std::move(last)].push_back({ position, std::move(expanded) });
        }
        for (const std::string& name : m_entries[position].names)
            m_named.push_back({ position, name });
    }
}

FieldGuide FieldGuide::standard(std::string home)
{
    // The decoded entries do not depend on the home folder, so one shared list serves every call;
    // the constructor expands "~" in its own copy.
    static const std::vector<FieldGuideEntry> shipped
        = decode(Resources::fieldGuideJSON()).value_or(std::vector<FieldGuideEntry> {});
    return FieldGuide(shipped, std::move(home));
}

Result<std::vector<FieldGuideEntry>> FieldGuide::decode(std::string_view bytes)
{
    // A parse failure skips the decoding and is returned as it is. The qualified name is needed
    // because the member decode hides the free function.
    return parseJSON(bytes).and_then(spacehound::decode<File>).map([](File file) {
        return std::move(file.entries);
    });
}

void from_json(const JSON& json, FieldGuide::File& file)
{
    file.version = JSONField::integer(json, "version");
    file.entries = JSONField::list<FieldGuideEntry>(json, "entries");
}

const FieldGuideEntry* FieldGuide::entry(std::string_view forPath) const
{
    const std::string last = Paths::lastComponent(forPath);
    // One past the last position means that nothing has matched yet.
    std::size_t best = m_entries.size();
    // Each list is in entry order, so its first match is its best, and a pattern at or after the best
    // position found so far cannot change the answer.
    if (const auto literal = m_literal.find(last); literal != m_literal.end()) {
        for (const IndexedPattern& candidate : literal->second) {
            if (candidate.pattern == forPath || PathGlob::matches(forPath, candidate.pattern, m_home)) {
                best = candidate.position;
                break;
            }
        }
    }
    for (const IndexedPattern& candidate : m_wildcard) {
        // With a literal match at position 4, only wildcard patterns at 0 to 3 can still win, so
        // the scan ends at the first one from 4 on.
        if (candidate.position >= best)
            break;
        if (PathGlob::matches(forPath, candidate.pattern, m_home)) {
            best = candidate.position;
            break;
        }
    }
    for (const IndexedPattern& candidate : m_named) {
        if (candidate.position >= best)
            break;
        // Compares the last component alone, so a name pattern applies in whichever folder the
        // item lies.
        if (PathGlob::matchesName(last, candidate.pattern)) {
            best = candidate.position;
            break;
        }
    }
    return best < m_entries.size() ? &m_entries[best] : nullptr;
}

std::optional<FieldGuideMatch> FieldGuide::lookup(std::string_view path) const
{
    std::string current(path);
    bool isInside = false;
    // For "/a/b/c" this tries "/a/b/c", "/a/b" and "/a", then stops at "/". From the second step
    // on, the asked path lies inside the one tried.
    while (!current.empty() && current != "/") {
        if (const FieldGuideEntry* found = entry(current))
            return FieldGuideMatch { *found, std::move(current), isInside };
        std::string parent = Paths::parent(current);
        // A relative path ends at "." whose parent is itself; stop there rather than loop.
        if (parent == current)
            return std::nullopt;
        current = std::move(parent);
        isInside = true;
    }
    return std::nullopt;
}

} // namespace spacehound
