/*
 * Answers questions about one finished scan from columns indexed by node number. The constructor
 * takes over the columns and derives the child index from them; children, child and node use it to
 * go down the tree, while path goes up the parent column through ancestry. Names are held as ids
 * into a shared table and turned into text on request. The search index is made later, on first
 * request, and is the only state that changes after construction.
 */
#include "ScanEngine/ScanTree.hpp"

#include <algorithm>

#include "Platform/Threads.hpp"
#include "ScanEngine/SearchIndex.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

// Trees with more nodes than this sort their children on every processor.
constexpr std::size_t parallelSortThreshold = 20'000;

// The unreserved characters of RFC 3986, plus the slash, which stays literal because it separates
// path components. Plain range tests keep the answer independent of the locale.
bool isUnreservedInURL(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

} // namespace

// The child index is built from m_contents, since the parameter has been moved from by then. This
// relies on m_contents being declared before m_children: members are initialized in declaration
// order.
ScanTree::ScanTree(Contents contents)
    : m_contents(std::move(contents))
    , m_children(buildChildIndex(m_contents.parents, m_contents.allocated))
{
}

ScanTree::~ScanTree() = default;

// Groups nodes by parent with a counting sort, then sorts each group by size. Node 0 must be the
// root, and every other node's parent must be a valid node number. Parents {-1, 0, 0, 1} with
// sizes {60, 10, 30, 5} give childStart {0, 2, 3, 3, 3} and childList {2, 1, 3}.
ScanTree::ChildIndex ScanTree::buildChildIndex(
    std::span<const std::int32_t> parents, std::span<const std::uint64_t> allocated)
{
    const std::size_t count = parents.size();
    ChildIndex index;
    index.childStart.assign(count + 1, 0);
    // Each count goes one slot to the right of its parent, so the running sum that follows leaves
    // in slot p the number of children of all nodes before p, which is where p's group starts.
    for (std::size_t node = 1; node < count; ++node)
        ++index.childStart[static_cast<std::size_t>(parents[node]) + 1];
    for (std::size_t i = 0; i < count; ++i)
        index.childStart[i + 1] += index.childStart[i];
    // Every node except the root is in exactly one group. The test keeps an empty tree from
    // wrapping around to a huge size.
    index.childList.assign(count > 0 ? count - 1 : 0, 0);
    // Each group's start serves as its cursor while the children are placed, which leaves it at the start of
    // the next group; moving the starts back one place restores them.
    for (std::size_t node = 1; node < count; ++node)
        index.childList[static_cast<std::size_t>(index.childStart[static_cast<std::size_t>(parents[node])]++)]
            = static_cast<std::int32_t>(node);
    if (count > 0) {
        // The ranges overlap with the target on the right, so the copy must run from the back. The
        // final slot, the total, was no node's cursor and is left alone. In the example above, {2,
        // 3, 3, 3, 3} becomes {2, 2, 3, 3, 3}, and clearing the first slot completes it.
        std::copy_backward(index.childStart.begin(), index.childStart.end() - 2, index.childStart.end() - 1);
        index.childStart[0] = 0;
    }
    // The node number breaks ties, which makes the order total: std::sort is not stable, yet equal
    // sizes come out the same way each time.
    const auto largerFirst = [&](std::int32_t a, std::int32_t b) {
        const std::uint64_t sizeA = allocated[static_cast<std::size_t>(a)];
        const std::uint64_t sizeB = allocated[static_cast<std::size_t>(b)];
        return sizeA != sizeB ? sizeA > sizeB : a < b;
    };
    // Different nodes own separate stretches of childList and childStart is only read here, so
    // parts can sort at the same time without a lock.
    const auto sortChildren = [&](std::size_t from, std::size_t to) {
        for (std::size_t node = from; node < to; ++node) {
            const auto begin = index.childList.begin() + index.childStart[node];
            const auto end = index.childList.begin() + index.childStart[node + 1];
            if (end - begin > 1)
                std::sort(begin, end, largerFirst);
        }
    };
    const std::size_t parts = count > parallelSortThreshold ? Platform::activeProcessorCount() : 1;
    // Neighbouring parts compute the same boundary, so the ranges leave no gap and no overlap:
    // 25,001 nodes in 4 parts are cut at 6,250, 12,500 and 18,750.
    boundedConcurrentFor(parts, static_cast<int>(parts),
        [&](std::size_t part) { sortChildren(count * part / parts, count * (part + 1) / parts); });
    return index;
}

std::string ScanTree::name(std::int32_t node) const
{
    if (node != 0)
        return m_contents.names.string(nameID(node));
    if (m_contents.rootPath == "/")
        return m_contents.volume ? m_contents.volume->name : std::string(VolumeInfo::unnamed);
    return Paths::lastComponent(m_contents.rootPath);
}

std::string ScanTree::path(std::int32_t node) const
{
    const std::vector<std::int32_t> chain = ancestry(node);
    std::string result = m_contents.rootPath;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // The root "/" already ends in the separator; without this test its children would come
        // out as "//Users".
        if (result != "/")
            result += '/';
        result += m_contents.names.view(nameID(chain[i]));
    }
    return result;
}

std::string ScanTree::url(std::int32_t node) const
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string result = "file://";
    for (const char character : path(node)) {
        // Escaping works on bytes, so a name that is not valid UTF-8 keeps its exact bytes, and
        // "é" stored as C3 A9 becomes %C3%A9. The cast matters where char is signed: a byte above
        // 0x7F would otherwise give a negative index into hexDigits.
        const auto byte = static_cast<unsigned char>(character);
        if (isUnreservedInURL(byte)) {
            result += character;
        } else {
            result += '%';
            result += hexDigits[byte >> 4];
            result += hexDigits[byte & 0xF];
        }
    }
    if (isDirectory(node) && !result.ends_with('/'))
        result += '/';
    return result;
}

std::optional<std::int32_t> ScanTree::parent(std::int32_t node) const
{
    const std::int32_t above = m_contents.parents[index(node)];
    if (above < 0)
        return std::nullopt;
    return above;
}

// The span points into the tree's own list, so it is valid only while the tree lives. A node
// without children has two equal starts and gives an empty span.
std::span<const std::int32_t> ScanTree::children(std::int32_t node) const
{
    const auto begin = static_cast<std::size_t>(m_children.childStart[index(node)]);
    const auto end = static_cast<std::size_t>(m_children.childStart[index(node) + 1]);
    return std::span<const std::int32_t>(m_children.childList).subspan(begin, end - begin);
}

std::int64_t ScanTree::fileCount(std::int32_t node) const
{
    return isDirectory(node) ? static_cast<std::int64_t>(m_contents.fileCounts[index(node)]) : 1;
}

Date ScanTree::modifiedDate(std::int32_t node) const
{
    return Date::fromSecondsSince2001(m_contents.modified[index(node)]);
}

Date ScanTree::lastUsedDate(std::int32_t node) const
{
    return Date::fromSecondsSince2001(m_contents.accessed[index(node)]);
}

FileKind ScanTree::kind(std::int32_t node) const
{
    const NodeFlags nodeFlags = flags(node);
    return FileKinds::classify(
        name(node), nodeFlags.contains(NodeFlags::directory), nodeFlags.contains(NodeFlags::package));
}

std::optional<std::int32_t> ScanTree::node(std::string_view atPath) const
{
    const std::string& root = m_contents.rootPath;
    if (!Paths::isSameOrDescendant(atPath, root))
        return std::nullopt;
    if (atPath == root)
        return 0;
    std::int32_t current = 0;
    // Drops the root and the slash after it, leaving a relative path: with root "/Users/a",
    // "/Users/a/b/c" becomes "b/c".
    atPath.remove_prefix(std::min(atPath.size(), root == "/" ? std::size_t(1) : root.size() + 1));
    while (!atPath.empty()) {
        const std::size_t slash = std::min(atPath.find('/'), atPath.size());
        const std::string_view part = atPath.substr(0, slash);
        atPath.remove_prefix(std::min(atPath.size(), slash + 1));
        // Doubled and trailing slashes produce empty parts, so "b//c/" finds the same node as
        // "b/c".
        if (part.empty())
            continue;
        const std::optional<std::int32_t> next = child(part, current);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    return current;
}

std::optional<std::int32_t> ScanTree::child(std::string_view named, std::int32_t of) const
{
    // The name is looked up once and the children are then compared by id. A name that occurs
    // nowhere in the tree is answered without going through them.
    const std::optional<std::int32_t> id = m_contents.names.id(named);
    if (!id)
        return std::nullopt;
    for (const std::int32_t candidate : children(of)) {
        if (nameID(candidate) == *id)
            return candidate;
    }
    return std::nullopt;
}

// The 50 bytes are 42 for the nine per-node columns and 4 each for childStart and childList. The
// search index is not included.
std::int64_t ScanTree::memoryFootprint() const
{
    const auto names = static_cast<std::int64_t>(m_contents.names.count());
    return 50 * static_cast<std::int64_t>(nodeCount())
        + static_cast<std::int64_t>(m_contents.names.arenaBytes()) + 6 * names;
}

std::shared_ptr<const SearchIndex> ScanTree::searchIndex() const
{
    // The first caller builds; callers meanwhile wait for that build instead of making one each. The slot
    // has its own mutex, so hasSearchIndex answers at once while a build runs. A build that throws leaves
    // the flag unset, and the next caller builds again.
    std::call_once(m_searchIndexOnce, [this] {
        auto built = std::make_shared<const SearchIndex>(*this);
        const std::lock_guard lock(m_searchIndexMutex);
        m_searchIndexCache = std::move(built);
    });
    const std::lock_guard lock(m_searchIndexMutex);
    return m_searchIndexCache;
}

// Never starts a build, and stays false until a running one has stored its result.
bool ScanTree::hasSearchIndex() const
{
    const std::lock_guard lock(m_searchIndexMutex);
    return m_searchIndexCache != nullptr;
}

} // namespace spacehound
