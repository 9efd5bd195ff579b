/*
 * Finds large photos and videos in two passes. candidates() walks the tree and filters by what the
 * scan already knows, keeping a short sorted list; confirmed() then puts that list through the
 * costlier isMedia check until enough have passed. Running them in this order keeps the number of
 * files checked small.
 */
#include "MediaSuggestions.hpp"

#include <algorithm>

namespace spacehound::MediaSuggestions {

namespace {

// The buffer is cut back to the candidate limit whenever it grows past this, so the walk holds little.
constexpr std::size_t bufferLimit = 96;

void keepLargest(std::vector<Suggestion>& buffer)
{
    // Survivors of an earlier cut stand before newer finds, so the stable sort keeps equal sizes
    // in walk order across repeated cuts.
    std::ranges::stable_sort(buffer, std::ranges::greater {}, &Suggestion::bytes);
    if (buffer.size() > candidateLimit)
        buffer.resize(candidateLimit);
}

} // namespace

std::vector<Suggestion> candidates(
    const ScanTree& tree, const std::function<bool(const std::string&)>& suggestible)
{
    std::vector<Suggestion> buffer;
    // An empty tree has no node 0 to start the walk from.
    if (tree.nodeCount() == 0)
        return buffer;
    tree.forEachFile(0, [&](std::int32_t node) {
        const FileKind kind = tree.kind(node);
        if (kind != FileKind::image && kind != FileKind::video)
            return;
        if (tree.flags(node).contains(NodeFlags::insidePackage))
            return;
        const std::uint64_t bytes = tree.allocatedSize(node);
        if (bytes < sizeFloor)
            return;
        std::string path = tree.path(node);
        if (!suggestible(path))
            return;
        buffer.push_back({ std::move(path), bytes });
        // The 97th entry triggers a cut to 24, so the next sort comes only after 73 more finds.
        if (buffer.size() > bufferLimit)
            keepLargest(buffer);
    });
    // The buffer may still hold up to 96 entries in mixed order.
    keepLargest(buffer);
    return buffer;
}

std::vector<Suggestion> confirmed(const std::vector<Suggestion>& candidates,
    const std::function<bool(const std::string&)>& isMedia, std::stop_token stop)
{
    std::vector<Suggestion> accepted;
    for (const Suggestion& candidate : candidates) {
        // Tested before isMedia, so no further file is opened once the list is full or a stop was
        // asked for.
        if (accepted.size() == shownLimit || stop.stop_requested())
            break;
        if (isMedia(candidate.path))
            accepted.push_back(candidate);
    }
    // A stop can also arrive during the last check; a partial list is dropped, not returned.
    if (stop.stop_requested())
        return {};
    return accepted;
}

} // namespace spacehound::MediaSuggestions
