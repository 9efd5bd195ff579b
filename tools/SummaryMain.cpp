// Scans a folder through the engine and prints its totals and its largest top-level items.
#include <cstdio>
#include <string>

#include "ScanEngine/ScanSession.hpp"
#include "SpacehoundCore/ByteFormat.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

using namespace spacehound;

namespace {

// Control runs straight through: choose a path, create a session, run it, then print from the
// finished tree. Failure to create or run the session puts a message on stderr and returns 1
// before anything reaches stdout.
constexpr std::size_t largestShown = 12;

void printLargest(const ScanTree& tree)
{
    // Node 0 is taken as the root. Nothing is sorted here, so the heading below relies on
    // children() returning the largest first.
    const auto children = tree.children(0);
    // With 40 children 12 rows print, with 5 all 5 do, and with none the heading is skipped too.
    const std::size_t shown = std::min(children.size(), largestShown);
    if (shown > 0)
        std::printf("\nlargest items\n");
    for (std::size_t i = 0; i < shown; ++i) {
        const std::int32_t node = children[i];
        std::printf("  %10s  %s%s\n", ByteFormat::string(tree.allocatedSize(node)).c_str(),
            Text::displayString(tree.name(node)).c_str(), tree.isDirectory(node) ? "/" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? std::string(argv[1]) : Paths::home();
    auto session = ScanSession::create(ScanOptions(path));
    if (!session) {
        std::fprintf(stderr, "spacehound: %s\n", session.error().description().c_str());
        return 1;
    }
    const auto tree = (*session)->run();
    if (!tree) {
        std::fprintf(stderr, "spacehound: %s\n", tree.error().description().c_str());
        return 1;
    }
    // The first dereference opens the result, the second the handle inside it; the reference is
    // valid only while tree lives.
    const ScanTree& scanned = **tree;
    std::printf("%s\n", Text::displayString(scanned.rootPath()).c_str());
    std::printf("  on disk     %s\n", ByteFormat::string(scanned.totalAllocated()).c_str());
    std::printf("  logical     %s\n", ByteFormat::string(scanned.totalLogical()).c_str());
    // The cast makes the argument match %lld whatever integer type the count has.
    std::printf("  files       %lld\n", static_cast<long long>(scanned.totalFiles()));
    std::printf("  folders     %lld\n", static_cast<long long>(scanned.totalDirectories()));
    if (scanned.inaccessibleCount() > 0)
        std::printf("  unreadable  %lld folders\n", static_cast<long long>(scanned.inaccessibleCount()));
    std::printf("  scanned in  %.2f s\n", scanned.duration());
    printLargest(scanned);
    return 0;
}
