/*
 * Reduces suggestions to those whose sizes can be summed, comparing paths alone, and hashes
 * candidates.
 */
#include "CleanupRules/CleanupCandidate.hpp"

#include <string_view>
#include <unordered_set>

#include "CleanupRules/HashCombine.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

// Starts at the parent, so a path is not its own ancestor, and tests "/" before giving up.
bool hasAncestorIn(const std::string& path, const std::unordered_set<std::string_view>& paths)
{
    std::string current = path;
    for (;;) {
        std::string parent = Paths::parent(current);
        if (parent == current)
            return false;
        if (paths.contains(parent))
            return true;
        if (parent == "/")
            return false;
        current = std::move(parent);
    }
}

} // namespace

std::string CleanupCandidate::name() const
{
    return Paths::lastComponent(path);
}

std::vector<const CleanupCandidate*> outermostCandidates(
    const std::vector<const CleanupCandidate*>& candidates)
{
    // All paths are gathered first so that a folder listed after its contents still excludes them.
    // For "/a/b", "/a", "/a" the first is dropped for lying in "/a", the second is kept and
    // `taken` refuses the third. The views borrow the candidates' strings.
    std::unordered_set<std::string_view> all;
    for (const CleanupCandidate* candidate : candidates)
        all.insert(candidate->path);
    std::unordered_set<std::string_view> taken;
    std::vector<const CleanupCandidate*> outermost;
    for (const CleanupCandidate* candidate : candidates) {
        if (!hasAncestorIn(candidate->path, all) && taken.insert(candidate->path).second)
            outermost.push_back(candidate);
    }
    return outermost;
}

} // namespace spacehound

std::size_t std::hash<spacehound::CleanupCandidate>::operator()(
    const spacehound::CleanupCandidate& candidate) const noexcept
{
    // Covers the same fields as the defaulted ==, so equal candidates hash alike.
    return spacehound::hashCombine(candidate.path, candidate.ruleID, candidate.category, candidate.stats,
        candidate.preselected, candidate.reportOnly, candidate.detail, candidate.project);
}
