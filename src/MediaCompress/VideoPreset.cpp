#include "MediaCompress/VideoPreset.hpp"

#include <algorithm>
#include <cmath>

namespace spacehound {
namespace {

struct PresetTraits {
    std::string_view raw;
    int boxLong; // 0: no box, the source's size
    int boxShort;
    double bitsPerPixel; // per pixel and frame
    const char* speed;
};

// Indexed by the enumeration's value. HEVC keeps good detail at about 0.08 bits per pixel and frame for
// camera footage; "highest quality" spends half as much again. The sized presets take libx265's fastest
// setting: with one frame thread (see the export) it is the one that converts 1080p at least as fast as
// it plays on eight cores, for pictures about 0.7 dB below the next setting's at the same bit rate.
constexpr std::array<PresetTraits, 3> traits { {
    { "HEVC 1080p", 1920, 1080, 0.08, "ultrafast" },
    { "HEVC 4K", 3840, 2160, 0.08, "ultrafast" },
    { "HEVC (original size)", 0, 0, 0.12, "veryfast" },
} };

const PresetTraits& traitsOf(VideoPreset preset)
{
    return traits[static_cast<std::size_t>(preset)];
}

int evenAtLeastTwo(double value)
{
    return std::max(2, static_cast<int>(std::floor(value / 2)) * 2);
}

} // namespace

std::string_view rawValue(VideoPreset preset)
{
    return traitsOf(preset).raw;
}

std::optional<VideoPreset> videoPresetFromRaw(std::string_view raw)
{
    for (const VideoPreset preset : VideoPresets::allCases) {
        if (rawValue(preset) == raw)
            return preset;
    }
    return std::nullopt;
}

FrameSize fittedSize(VideoPreset preset, FrameSize source)
{
    const PresetTraits& box = traitsOf(preset);
    double scale = 1.0;
    if (box.boxLong > 0) {
        const int longSide = std::max(source.width, source.height);
        const int shortSide = std::min(source.width, source.height);
        if (longSide > 0 && shortSide > 0) {
            scale = std::min({ 1.0, static_cast<double>(box.boxLong) / longSide,
                static_cast<double>(box.boxShort) / shortSide });
        }
    }
    return { evenAtLeastTwo(source.width * scale), evenAtLeastTwo(source.height * scale) };
}

const char* encoderSpeed(VideoPreset preset)
{
    return traitsOf(preset).speed;
}

std::int64_t targetVideoBitRate(
    VideoPreset preset, FrameSize size, double framesPerSecond, std::int64_t sourceBitRate)
{
    // A missing or absurd rate (a variable-rate file may report none) is taken as 30 frames a second.
    const double fps = (framesPerSecond > 0 && framesPerSecond <= 240) ? framesPerSecond : 30.0;
    const double rate = traitsOf(preset).bitsPerPixel * size.width * size.height * fps;
    const auto target = static_cast<std::int64_t>(std::llround(rate));
    return sourceBitRate > 0 ? std::min(target, sourceBitRate) : target;
}

} // namespace spacehound
