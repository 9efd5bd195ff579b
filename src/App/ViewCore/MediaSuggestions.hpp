#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "ScanEngine/ScanTree.hpp"

// The largest videos and photos of a scan worth a smaller copy, as the compress page suggests them. Plain
// functions over a finished tree; they run off the main thread.
namespace spacehound::MediaSuggestions {

struct Suggestion {
    std::string path;
    std::uint64_t bytes = 0; // allocated
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

constexpr std::uint64_t sizeFloor = 20'000'000; // bytes, not 20 MiB
constexpr std::size_t candidateLimit = 24;
constexpr std::size_t shownLimit = 8;

// At most 24 files of the tree, largest first (of equal sizes, the first the walk met): videos and photos by
// their names, not inside a package, of at least 20,000,000 allocated bytes, in a place `suggestible` allows.
[[nodiscard]] std::vector<Suggestion> candidates(
    const ScanTree& tree, const std::function<bool(const std::string&)>& suggestible);
// The first 8 candidates that `isMedia` confirms (it opens the file), in order; stops asking once 8 are in.
// Empty when `stop` is asked for before the end.
[[nodiscard]] std::vector<Suggestion> confirmed(const std::vector<Suggestion>& candidates,
    const std::function<bool(const std::string&)>& isMedia, std::stop_token stop = {});

} // namespace spacehound::MediaSuggestions
