#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "MediaCompress/CompressedCopy.hpp"
#include "MediaCompress/MediaKind.hpp"

namespace spacehound {

// One file of the compress queue: what it is, how big it was, the estimate of its copy and where its
// compression stands.
struct CompressItem {
    // Where a queued file stands. Two states are equal when their case and its payload are equal.
    struct State {
        enum class Case { compressing, done, failed, ready, estimating };

        Case kind = Case::ready;
        double progress = 0; // `compressing`: the last fraction reported, 0…1
        std::string output; // `done`: the copy's path
        std::uint64_t size = 0; // `done`: the copy's allocated bytes, 0 when it could not be measured
        std::string message; // `failed`: the sentence shown
        std::optional<ShortCopy> shortCopy; // `done`: a video copy that holds less than its source

        [[nodiscard]] static State ready() { return {}; }
        [[nodiscard]] static State estimating() { return { Case::estimating, 0, {}, 0, {}, {} }; }
        [[nodiscard]] static State compressing(double progress)
        {
            return { Case::compressing, progress, {}, 0, {}, {} };
        }
        [[nodiscard]] static State done(
            std::string output, std::uint64_t size, std::optional<ShortCopy> shortCopy = std::nullopt)
        {
            return { Case::done, 0, std::move(output), size, {}, shortCopy };
        }
        [[nodiscard]] static State failed(std::string message)
        {
            return { Case::failed, 0, {}, 0, std::move(message), {} };
        }

        friend bool operator==(const State&, const State&) = default;
    };

    std::string url; // the source's absolute path: the item's identity, one item per path
    MediaKind kind = MediaKind::video;
    std::uint64_t originalSize = 0; // allocated bytes when it was added, 0 when it could not be measured
    std::optional<std::uint64_t> estimate; // of the last finished estimate; none after a failed one
    State state;

    friend bool operator==(const CompressItem&, const CompressItem&) = default;
};

} // namespace spacehound
