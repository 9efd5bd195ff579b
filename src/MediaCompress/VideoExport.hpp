#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "MediaCompress/CompressedCopy.hpp"
#include "MediaCompress/CompressionError.hpp"
#include "MediaCompress/ExclusiveOutput.hpp"
#include "MediaCompress/MediaInput.hpp"
#include "MediaCompress/VideoPreset.hpp"

namespace spacehound {

// What an export of one video will do: the size and bit rate it encodes at and what happens to each sound
// track. The estimate and the export share it, so the estimate describes the copy that is made.
struct VideoPlan {
    struct Audio {
        AVStream* stream = nullptr;
        bool copied = true; // false: re-encoded as AAC, because a QuickTime movie cannot hold it
        std::int64_t bitRate = 0; // bits per second; 0 when the source does not say
    };

    AVStream* video = nullptr;
    FrameSize outputSize;
    AVRational frameRate { 0, 1 };
    double durationSeconds = 0;
    // The frames the source's video track says it holds: its index's count, else its duration at its
    // average rate; 0 when it says neither.
    std::int64_t statedFrames = 0;
    bool tenBit = false; // the source has more than 8 bits per sample, so the copy is HEVC Main 10
    const char* encoderSpeed = "veryfast"; // libx265's preset
    std::int64_t videoBitRate = 0;
    std::vector<Audio> audio;
};

// The plan for exporting `input` with `preset`; nothing when it has no real video track.
[[nodiscard]] std::optional<VideoPlan> planVideoExport(const MediaInput& input, VideoPreset preset);

// The expected size of the copy in bytes: the duration times every stream's bit rate, plus the index.
[[nodiscard]] std::int64_t estimatedBytes(const VideoPlan& plan);

// Runs one export: decodes the video track, scales it to the plan's size, encodes it with `encoder`
// (libx265) into a QuickTime movie tagged hvc1 written to `output`, and copies or re-encodes the sound
// tracks. The rotation, colour description and container metadata are carried over. A packet that cannot
// be decoded is skipped, as players skip it. Stores the fraction done in `fraction` as it goes and checks
// `stop` once per packet and, at the end, once per packet the encoder still gives out. Answers the number
// of frames the copy holds.
[[nodiscard]] Result<std::int64_t, CompressionError> exportVideo(MediaInput& input, const VideoPlan& plan,
    const AVCodec& encoder, ExclusiveOutput& output, std::atomic<double>& fraction, std::stop_token stop);

// The copy's running time when `framesHeld` of the plan's frames fall short of its stated frames by more
// than a second's worth (and more than two frames); nothing for a whole copy or a source that states no
// frame count.
[[nodiscard]] std::optional<ShortCopy> shortCopy(const VideoPlan& plan, std::int64_t framesHeld);

} // namespace spacehound
