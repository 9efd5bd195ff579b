// spacehound-bench lzfse encode|decode IN OUT: runs our LZFSE codec over a file and writes the result.
// Rates count uncompressed bytes (the input of encode, the output of decode) over as many runs as fit in
// about half a second: mb_per_s is their average, best_mb_per_s the fastest run, and cpu_mb_per_s the
// fastest run by this thread's CPU time, which other work on a busy machine distorts far less.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "Bench.hpp"
#include "Persistence/Lzfse.hpp"

namespace spacehound::bench {
namespace {

constexpr double minimumSeconds = 0.5;

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool readWhole(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    bytes = contents.str();
    return true;
}

int lzfse(const Arguments& arguments)
{
    if (arguments.size() != 3 || (arguments[0] != "encode" && arguments[0] != "decode")) {
        std::fprintf(stderr, "usage: spacehound-bench lzfse encode|decode IN OUT\n");
        return 2;
    }
    const bool encoding = arguments[0] == "encode";
    std::string input;
    if (!readWhole(arguments[1], input)) {
        std::fprintf(stderr, "spacehound-bench: cannot read %s\n", arguments[1].c_str());
        return 1;
    }

    std::string output;
    int runs = 0;
    const double start = monotonicSeconds();
    double elapsed = 0;
    double fastest = 1e30;
    double fastestCpu = 1e30;
    do {
        const double runStart = monotonicSeconds();
        const double runCpuStart = threadCpuSeconds();
        if (encoding) {
            output = Lzfse::encode(input);
        } else {
            auto decoded = Lzfse::decode(input);
            if (!decoded) {
                std::fprintf(stderr, "spacehound-bench: %s\n", decoded.error().message().c_str());
                return 1;
            }
            output = *std::move(decoded);
        }
        fastestCpu = std::min(fastestCpu, threadCpuSeconds() - runCpuStart);
        const double now = monotonicSeconds();
        fastest = std::min(fastest, now - runStart);
        ++runs;
        elapsed = now - start;
    } while (elapsed < minimumSeconds);

    std::ofstream file(arguments[2], std::ios::binary | std::ios::trunc);
    if (!file.write(output.data(), static_cast<std::streamsize>(output.size())) || !file.flush()) {
        std::fprintf(stderr, "spacehound-bench: cannot write %s\n", arguments[2].c_str());
        return 1;
    }
    const double uncompressed = static_cast<double>(encoding ? input.size() : output.size());
    emit({ { "in_bytes", input.size() }, { "out_bytes", output.size() },
        { "mb_per_s", uncompressed * runs / elapsed / 1e6 },
        { "best_mb_per_s", uncompressed / fastest / 1e6 },
        { "cpu_mb_per_s", uncompressed / fastestCpu / 1e6 }, { "runs", runs } });
    return 0;
}

const Registration registration({ "lzfse", "encode|decode IN OUT", lzfse });

} // namespace
} // namespace spacehound::bench
