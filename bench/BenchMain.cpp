// spacehound-bench COMMAND ARGS…: runs one engine operation and prints its figures as JSON lines.
#include <algorithm>
#include <cstdio>

#include "Bench.hpp"

using namespace spacehound::bench;

int main(int argc, char** argv)
{
    // A sorted copy, because the table is const here and its order depends on how the source files
    // were initialised.
    auto sorted = commands();
    std::sort(
        sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    if (argc >= 2) {
        for (const Command& command : sorted) {
            // With no words after the command, both ends of the range meet and run gets an empty
            // list.
            if (command.name == argv[1])
                return command.run(Arguments(argv + 2, argv + argc));
        }
    }
    // Reached with no command or an unknown one.
    std::fprintf(stderr, "usage: spacehound-bench COMMAND ARGS…\n");
    for (const Command& command : sorted)
        std::fprintf(stderr, "  spacehound-bench %s %s\n", command.name.c_str(), command.usage.c_str());
    return 2;
}
