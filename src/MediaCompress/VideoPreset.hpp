#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace spacehound {

// The three HEVC exports offered for videos. The raw value is also the title shown.
enum class VideoPreset {
    hevc1080, // "HEVC 1080p": fits within 1920 × 1080
    hevc4K, // "HEVC 4K": fits within 3840 × 2160
    hevcHighest, // "HEVC (original size)": the source's size at the highest quality
};

namespace VideoPresets {
inline constexpr std::array<VideoPreset, 3> allCases { VideoPreset::hevc1080, VideoPreset::hevc4K,
    VideoPreset::hevcHighest };
} // namespace VideoPresets

[[nodiscard]] std::string_view rawValue(VideoPreset preset);
[[nodiscard]] std::optional<VideoPreset> videoPresetFromRaw(std::string_view raw);

// Picture size of an export, in pixels.
struct FrameSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

// The size a preset encodes a picture of `source` at: scaled down (never up) so that its longer side fits
// the box's longer side and its shorter side the shorter one, whichever way the picture is turned, then
// rounded down to even numbers because 4:2:0 chroma needs them (2 × 2 at the least).
[[nodiscard]] FrameSize fittedSize(VideoPreset preset, FrameSize source);

// The average video bit rate, in bits per second, that a preset aims at for a picture of `size` shown at
// `framesPerSecond`: a fixed number of bits per pixel and frame, never more than `sourceBitRate` when that
// is known (greater than 0), so that a copy never spends more bits than the source did.
// libx265's speed preset for the export: fast enough for real-time exports of 1080p on eight cores; the
// original-size preset trades some speed for detail.
[[nodiscard]] const char* encoderSpeed(VideoPreset preset);

[[nodiscard]] std::int64_t targetVideoBitRate(
    VideoPreset preset, FrameSize size, double framesPerSecond, std::int64_t sourceBitRate);

} // namespace spacehound
