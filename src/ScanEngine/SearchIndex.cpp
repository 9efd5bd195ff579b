#include "ScanEngine/SearchIndex.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "Platform/Threads.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/SearchFolding.hpp"
#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {
namespace {

constexpr std::size_t fewExactNames = 20; // below this, a fuzzy query also looks for letters in order

// Work is split into parts that run at the same time once there is enough of it to pay for the
// hand-over: at least this many bytes of names, names or nodes per part.
constexpr std::size_t bytesPerPart = 256 * 1024;
constexpr std::size_t namesPerPart = 8 * 1024;
constexpr std::size_t nodesPerPart = 64 * 1024;

// Runs `work` on each part, the calling thread taking part, and returns the results in part order.
template <class Part, class Work> auto inParallel(const std::vector<Part>& parts, Work&& work)
{
    auto done = boundedConcurrentMap(parts, static_cast<int>(parts.size()), std::forward<Work>(work));
    std::vector<typename decltype(done)::value_type::value_type> results;
    for (auto& result : done)
        results.push_back(std::move(*result));
    return results;
}

bool contains(std::string_view text, std::string_view part)
{
    return part.size() <= text.size()
        && ::memmem(text.data(), text.size(), part.data(), part.size()) != nullptr;
}

bool isWordBoundary(char c)
{
    return c == ' ' || c == '-' || c == '.' || c == '_';
}

// Keeps the `limit` largest nodes offered, largest first; a node goes after every kept node of equal or
// larger size, so of equal sizes the one offered first stays ahead.
class LargestNodes {
public:
    LargestNodes(std::size_t limit, std::span<const std::uint64_t> allocated)
        : m_limit(limit)
        , m_allocated(allocated)
    {
        m_nodes.reserve(std::min<std::size_t>(limit, 4096) + 1);
    }

    // Whether a node of this size would enter the list now.
    [[nodiscard]] bool wouldTake(std::uint64_t size) const
    {
        return m_limit > 0 && (m_nodes.size() < m_limit || size > sizeOf(m_nodes.back()));
    }

    // Whether the node entered the list.
    bool offer(std::int32_t node)
    {
        const std::uint64_t size = sizeOf(node);
        if (!wouldTake(size))
            return false;
        const auto place = std::upper_bound(m_nodes.begin(), m_nodes.end(), size,
            [&](std::uint64_t value, std::int32_t kept) { return value > sizeOf(kept); });
        m_nodes.insert(place, node);
        if (m_nodes.size() > m_limit)
            m_nodes.pop_back();
        return true;
    }

    [[nodiscard]] std::vector<std::int32_t> take() { return std::move(m_nodes); }

private:
    [[nodiscard]] std::uint64_t sizeOf(std::int32_t node) const
    {
        return m_allocated[static_cast<std::size_t>(node)];
    }

    std::size_t m_limit;
    std::span<const std::uint64_t> m_allocated;
    std::vector<std::int32_t> m_nodes;
};

// The words of the text: split at U+0020 only (a tab stays inside its word), folded, empty ones dropped.
std::vector<std::string> tokensOf(std::string_view text)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            std::string token = SearchFolding::fold(text.substr(start, end - start));
            if (!token.empty())
                tokens.push_back(std::move(token));
        }
        start = end + 1;
    }
    return tokens;
}

} // namespace

struct SearchIndex::Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct SearchIndex::Scored {
    std::int64_t score = 0;
    std::int32_t id = 0;
};

// How many candidates of one part passed the filters, and the largest of them.
struct SearchIndex::Collected {
    std::int64_t total = 0;
    std::vector<std::int32_t> largest;
};

std::vector<SearchIndex::Span> SearchIndex::partsOf(std::size_t count, std::size_t minimum)
{
    const std::size_t parts = std::clamp<std::size_t>(count / minimum, 1, Platform::activeProcessorCount());
    std::vector<Span> spans;
    for (std::size_t part = 0; part < parts; ++part)
        spans.push_back(Span { count * part / parts, count * (part + 1) / parts });
    return spans;
}

// Whether a node passes the size, date and kind filters of a query.
class SearchIndex::Filter {
public:
    Filter(const SearchQuery& query, const ScanTree& tree, Date now)
        : m_query(query)
        , m_tree(tree)
    {
        if (const std::optional<double> reach = DateFilters::reach(query.date))
            m_cutoff = now.secondsSince1970 - reach.value();
    }

    // True when the query filters nothing out.
    [[nodiscard]] bool keepsEverything() const
    {
        return m_query.minimumSize == 0 && !m_cutoff && m_query.kinds.empty();
    }

    [[nodiscard]] bool passes(std::int32_t node) const
    {
        const auto at = static_cast<std::size_t>(node);
        if (m_tree.allocated()[at] < m_query.minimumSize)
            return false;
        if (m_cutoff) {
            const double modified = Date::fromSecondsSince2001(m_tree.modified()[at]).secondsSince1970;
            const bool older = m_query.date == SearchQuery::DateFilter::olderThanYear;
            if (older ? modified > *m_cutoff : modified < *m_cutoff)
                return false;
        }
        if (m_query.kinds.empty())
            return true;
        const NodeFlags flags = m_tree.flags(node);
        const FileKind kind = FileKinds::classify(m_tree.names().view(m_tree.nameID(node)),
            flags.contains(NodeFlags::directory), flags.contains(NodeFlags::package));
        return m_query.kinds.contains(kind);
    }

private:
    const SearchQuery& m_query;
    const ScanTree& m_tree;
    std::optional<double> m_cutoff;
};

SearchIndex::SearchIndex(const ScanTree& tree)
{
    const NameTable& names = tree.names();
    m_folded.reserve(names.arenaBytes() + names.count());
    m_foldedStarts.reserve(names.count() + 1);
    for (std::size_t id = 0; id < names.count(); ++id) {
        m_foldedStarts.push_back(static_cast<std::uint32_t>(m_folded.size()));
        m_folded += SearchFolding::fold(names.view(static_cast<std::int32_t>(id)));
        m_folded += '\0';
    }
    m_foldedStarts.push_back(static_cast<std::uint32_t>(m_folded.size()));

    const std::vector<std::int32_t>& nameIDs = tree.nameIDs();
    m_nodeStart.assign(names.count() + 1, 0);
    for (std::size_t node = 1; node < nameIDs.size(); ++node)
        ++m_nodeStart[static_cast<std::size_t>(nameIDs[node]) + 1];
    for (std::size_t id = 0; id < names.count(); ++id)
        m_nodeStart[id + 1] += m_nodeStart[id];
    m_nodeList.resize(nameIDs.empty() ? 0 : nameIDs.size() - 1);
    std::vector<std::int32_t> cursor(m_nodeStart.begin(), m_nodeStart.end() - 1);
    for (std::size_t node = 1; node < nameIDs.size(); ++node) {
        const auto id = static_cast<std::size_t>(nameIDs[node]);
        m_nodeList[static_cast<std::size_t>(cursor[id]++)] = static_cast<std::int32_t>(node);
    }
    // Each name's nodes largest first (of equal sizes, in tree order), so collecting the largest can stop at
    // the first node of a name too small to enter the list instead of reading the size of every node.
    const std::span<const std::uint64_t> allocated = tree.allocated();
    m_nameLargest.assign(names.count(), 0);
    for (std::size_t id = 0; id < names.count(); ++id) {
        const auto first = m_nodeList.begin() + m_nodeStart[id];
        const auto last = m_nodeList.begin() + m_nodeStart[id + 1];
        if (first == last)
            continue;
        std::sort(first, last, [&](std::int32_t a, std::int32_t b) {
            const std::uint64_t sizeA = allocated[static_cast<std::size_t>(a)];
            const std::uint64_t sizeB = allocated[static_cast<std::size_t>(b)];
            return sizeA != sizeB ? sizeA > sizeB : a < b;
        });
        m_nameLargest[id] = allocated[static_cast<std::size_t>(*first)];
    }
}

std::string_view SearchIndex::foldedName(std::int32_t id) const
{
    const auto at = static_cast<std::size_t>(id);
    return std::string_view(m_folded).substr(
        m_foldedStarts[at], m_foldedStarts[at + 1] - m_foldedStarts[at] - 1);
}

SearchResults SearchIndex::search(const SearchQuery& query, const ScanTree& in, const Clock& clock) const
{
    const auto start = std::chrono::steady_clock::now();
    SearchResults results;
    const std::string_view text = SearchFolding::trimmed(query.text);
    const Filter filter(query, in, clock());
    const auto limit = static_cast<std::size_t>(std::max(query.limit, 1));
    std::vector<Collected> parts;
    if (text.empty()) {
        parts = inParallel(partsOf(static_cast<std::size_t>(std::max(in.nodeCount() - 1, 0)), nodesPerPart),
            [&](const Span& span) { return collectNodes(span, filter, limit, in); });
    } else {
        const std::vector<std::int32_t> names = matchedNames(text, query, results.usedFuzzyMatching);
        parts = inParallel(partsOf(names.size(), namesPerPart), [&](const Span& span) {
            return collectNames(
                std::span(names).subspan(span.begin, span.end - span.begin), filter, limit, in);
        });
    }
    // Parts in candidate order, so that of equal sizes the earlier candidate still comes first.
    LargestNodes largest(limit, in.allocated());
    for (const Collected& part : parts) {
        results.totalMatches += part.total;
        for (const std::int32_t node : part.largest)
            largest.offer(node);
    }
    results.nodes = largest.take();
    results.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return results;
}

SearchIndex::Collected SearchIndex::collectNodes(
    const Span& span, const Filter& filter, std::size_t limit, const ScanTree& tree)
{
    Collected collected;
    LargestNodes largest(limit, tree.allocated());
    for (std::size_t node = span.begin + 1; node < span.end + 1; ++node) {
        if (filter.passes(static_cast<std::int32_t>(node))) {
            ++collected.total;
            largest.offer(static_cast<std::int32_t>(node));
        }
    }
    collected.largest = largest.take();
    return collected;
}

SearchIndex::Collected SearchIndex::collectNames(
    std::span<const std::int32_t> names, const Filter& filter, std::size_t limit, const ScanTree& tree) const
{
    Collected collected;
    LargestNodes largest(limit, tree.allocated());
    for (const std::int32_t id : names) {
        const auto at = static_cast<std::size_t>(id);
        const auto nodes = std::span(m_nodeList)
                               .subspan(static_cast<std::size_t>(m_nodeStart[at]),
                                   static_cast<std::size_t>(m_nodeStart[at + 1] - m_nodeStart[at]));
        // Without filters every node of the name counts, and only its nodes large enough to enter the list
        // are looked at (they come largest first): this keeps short, common words fast.
        if (filter.keepsEverything()) {
            collected.total += static_cast<std::int64_t>(nodes.size());
            if (!largest.wouldTake(m_nameLargest[at]))
                continue;
            for (const std::int32_t node : nodes) {
                if (!largest.offer(node))
                    break;
            }
            continue;
        }
        for (const std::int32_t node : nodes) {
            if (filter.passes(node)) {
                ++collected.total;
                largest.offer(node);
            }
        }
    }
    collected.largest = largest.take();
    return collected;
}

std::vector<std::int32_t> SearchIndex::matchedNames(
    std::string_view text, const SearchQuery& query, bool& usedFuzzy) const
{
    std::vector<std::int32_t> matched = exactMatches(tokensOf(text));
    if (matched.size() >= fewExactNames || !query.fuzzy)
        return matched;
    std::string letters(text);
    std::erase(letters, ' ');
    const auto exactEnd = static_cast<std::ptrdiff_t>(matched.size());
    for (const std::int32_t id : fuzzyMatches(SearchFolding::fold(letters), query.limit)) {
        if (std::find(matched.begin(), matched.begin() + exactEnd, id) == matched.begin() + exactEnd)
            matched.push_back(id);
    }
    usedFuzzy = static_cast<std::ptrdiff_t>(matched.size()) > exactEnd;
    return matched;
}

std::vector<SearchIndex::Span> SearchIndex::nameParts() const
{
    // Cut where the folded bytes are split evenly, moved to the next name boundary.
    const std::size_t names = m_foldedStarts.size() - 1;
    std::vector<Span> parts;
    std::size_t begin = 0;
    for (const Span& bytes : partsOf(m_folded.size(), bytesPerPart)) {
        const auto boundary = std::lower_bound(m_foldedStarts.begin(), m_foldedStarts.end(), bytes.end);
        const std::size_t end = std::min(names, static_cast<std::size_t>(boundary - m_foldedStarts.begin()));
        if (end > begin)
            parts.push_back(Span { begin, end });
        begin = end;
    }
    if (begin < names)
        parts.push_back(Span { begin, names });
    return parts;
}

std::vector<std::int32_t> SearchIndex::exactMatches(const std::vector<std::string>& tokens) const
{
    if (tokens.empty())
        return {};
    // A name holds no 0 byte, and a 0 byte in a word would match the separators between names.
    if (std::any_of(tokens.begin(), tokens.end(),
            [](const std::string& token) { return token.find('\0') != std::string::npos; }))
        return {};
    std::vector<std::int32_t> matches;
    for (std::vector<std::int32_t>& part :
        inParallel(nameParts(), [&](const Span& names) { return exactMatchesIn(names, tokens); }))
        matches.insert(matches.end(), part.begin(), part.end());
    return matches;
}

std::vector<std::int32_t> SearchIndex::exactMatchesIn(
    const Span& names, const std::vector<std::string>& tokens) const
{
    // One search for the longest word over all the names' text; the other words are looked for in a hit
    // name only, and the search goes on after that name.
    const std::string_view key = *std::max_element(tokens.begin(), tokens.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    std::vector<std::int32_t> matches;
    const char* position = m_folded.data() + m_foldedStarts[names.begin];
    const char* const end = m_folded.data() + m_foldedStarts[names.end];
    std::size_t id = names.begin;
    while (position < end) {
        const auto* hit = static_cast<const char*>(
            ::memmem(position, static_cast<std::size_t>(end - position), key.data(), key.size()));
        if (!hit)
            break;
        id = nameAt(static_cast<std::size_t>(hit - m_folded.data()), id);
        const std::string_view name = foldedName(static_cast<std::int32_t>(id));
        if (tokens.size() == 1 || std::all_of(tokens.begin(), tokens.end(), [&](const std::string& token) {
                return contains(name, token);
            }))
            matches.push_back(static_cast<std::int32_t>(id));
        position = m_folded.data() + m_foldedStarts[id + 1];
    }
    return matches;
}

std::size_t SearchIndex::nameAt(std::size_t offset, std::size_t from) const
{
    // Hits come in increasing order and are often close together: gallop forward, then search the span.
    const std::size_t names = m_foldedStarts.size() - 1;
    std::size_t low = from;
    std::size_t high = from + 1;
    std::size_t step = 1;
    while (high < names && m_foldedStarts[high] <= offset) {
        low = high;
        step *= 2;
        high = std::min(names, low + step);
    }
    const auto first = m_foldedStarts.begin() + static_cast<std::ptrdiff_t>(low);
    const auto last = m_foldedStarts.begin() + static_cast<std::ptrdiff_t>(high) + 1;
    return static_cast<std::size_t>(std::upper_bound(first, last, offset) - m_foldedStarts.begin()) - 1;
}

std::vector<std::int32_t> SearchIndex::fuzzyMatches(std::string_view query, int limit) const
{
    if (query.size() < 2)
        return {};
    std::vector<Scored> scored;
    for (std::vector<Scored>& part :
        inParallel(nameParts(), [&](const Span& names) { return fuzzyScoresIn(names, query); }))
        scored.insert(scored.end(), part.begin(), part.end());
    // Higher score first, then lower id: a total order, so a partial sort gives what a stable sort would.
    const auto better = [](const Scored& a, const Scored& b) {
        return a.score != b.score ? a.score > b.score : a.id < b.id;
    };
    const std::size_t kept = std::min(scored.size(), 4 * static_cast<std::size_t>(std::max(limit, 1)));
    std::partial_sort(
        scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(kept), scored.end(), better);
    std::vector<std::int32_t> ids;
    ids.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        ids.push_back(scored[i].id);
    return ids;
}

std::vector<SearchIndex::Scored> SearchIndex::fuzzyScoresIn(const Span& names, std::string_view query) const
{
    // Only names holding the query's first byte can match: jump from one to the next.
    std::vector<Scored> scored;
    const char* position = m_folded.data() + m_foldedStarts[names.begin];
    const char* const end = m_folded.data() + m_foldedStarts[names.end];
    std::size_t id = names.begin;
    while (position < end) {
        const auto* hit = static_cast<const char*>(
            std::memchr(position, query[0], static_cast<std::size_t>(end - position)));
        if (!hit)
            break;
        id = nameAt(static_cast<std::size_t>(hit - m_folded.data()), id);
        // The root's name (its whole path) names no candidate: it is no close match.
        const bool namesANode = m_nodeStart[id] != m_nodeStart[id + 1];
        if (const auto score = fuzzyScore(foldedName(static_cast<std::int32_t>(id)), query);
            namesANode && score)
            scored.push_back(Scored { *score, static_cast<std::int32_t>(id) });
        position = m_folded.data() + m_foldedStarts[id + 1];
    }
    return scored;
}

std::optional<std::int64_t> SearchIndex::fuzzyScore(std::string_view name, std::string_view query)
{
    if (query.empty() || name.size() < query.size())
        return std::nullopt;
    std::int64_t bonus = 0;
    std::size_t matched = 0;
    std::optional<std::size_t> last;
    if (name[0] == query[0]) {
        bonus = 2;
        matched = 1;
        last = 0;
    }
    for (std::size_t j = 1; j < name.size() && matched < query.size(); ++j) {
        if (name[j] != query[matched])
            continue;
        if (last == j - 1)
            bonus += 3;
        if (isWordBoundary(name[j - 1]))
            bonus += 2;
        last = j;
        ++matched;
    }
    if (matched < query.size())
        return std::nullopt;
    return 4 * bonus - static_cast<std::int64_t>(name.size());
}

std::vector<std::int32_t> SearchIndex::topLargest(
    std::span<const std::int32_t> nodes, std::size_t limit, std::span<const std::uint64_t> allocated)
{
    LargestNodes largest(limit, allocated);
    for (const std::int32_t node : nodes)
        largest.offer(node);
    return largest.take();
}

} // namespace spacehound
