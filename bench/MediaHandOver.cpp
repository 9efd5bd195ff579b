// spacehound-bench compress …: handed over to spacehound-bench-media, which sits beside this program.
// The media libraries (FFmpeg, libvips and what they pull in, some 150 shared libraries) cost about
// 100 ms and 25 MB of resident memory to load; kept out of this program, every other command starts as
// lean as the engine it measures.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Bench.hpp"
#include "MediaCommands.hpp"

namespace spacehound::bench {
namespace {

constexpr const char* mediaProgram = "spacehound-bench-media";

int handOver(const std::string& command, const Arguments& arguments)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string program
        = (error ? std::filesystem::path(mediaProgram) : self.parent_path() / mediaProgram).string();
    std::vector<std::string> words { program, command };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "spacehound-bench: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

const Registration registration({ "compress", compressUsage,
    [](const Arguments& arguments) { return handOver("compress", arguments); } });

} // namespace
} // namespace spacehound::bench
