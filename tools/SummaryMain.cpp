// Prints what a folder holds, measured through the engine.
#include <cstdio>
#include <string>

#include "SpacehoundCore/ByteFormat.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

using namespace spacehound;

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? std::string(argv[1]) : Paths::home();
    const auto stats = ItemInspector::stats(path);
    if (!stats) {
        std::fprintf(stderr, "spacehound: “%s” doesn’t exist.\n", Text::displayString(path).c_str());
        return 1;
    }
    std::printf("%s\n", Text::displayString(path).c_str());
    std::printf("  on disk   %s\n", ByteFormat::string(stats->allocatedSize).c_str());
    std::printf("  logical   %s\n", ByteFormat::string(stats->logicalSize).c_str());
    std::printf("  files     %lld\n", static_cast<long long>(stats->fileCount));
    std::printf("  folders   %lld\n", static_cast<long long>(stats->directoryCount));
    return 0;
}
