#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "MediaCompress/CompressedCopy.hpp"
#include "MediaCompress/CompressionError.hpp"
#include "MediaCompress/ImageSettings.hpp"
#include "MediaCompress/MediaKind.hpp"
#include "MediaCompress/VideoPreset.hpp"
#include "SpacehoundCore/Result.hpp"

// Makes smaller copies of videos (HEVC in a QuickTime movie, through FFmpeg's libraries and libx265) and
// photos (HEIC through libheif, JPEG through libvips) beside their sources, and estimates their size first.
// The source is never changed and no existing file is ever replaced. Stateless: every operation may run on
// any thread and blocks it for the whole work, so callers keep them off the GUI thread. Paths are absolute
// byte paths.
namespace spacehound::MediaCompressor {

template <class T> using CompressionResult = Result<T, CompressionError>;

// Called with the fraction of a video export done, 0…1, from a thread of the compressor's own.
using ProgressCallback = std::function<void(double fraction)>;

// Video or photo, or nothing. The lower-cased extension picks the branch; a file without a known video or
// photo extension is never opened. A video needs a real video track (cover art does not count); a photo
// must decode to a single image of positive width. Any failure answers nothing.
[[nodiscard]] std::optional<MediaKind> kind(const std::string& path);

// False for paths in system and application-data folders, whose media are not the user's to shrink: the
// home folder's Library, .cache, .config and .local, and the system's own trees. Text only; no file access.
[[nodiscard]] bool isSuggestible(std::string_view path, std::string_view home);

// The first free name beside `source`: its name without the last extension, then " (compressed)" (or
// " (compressed N)" from N = 2), then "." and `extension`. Free means lstat fails, so a dangling link takes
// a name too. The name is not reserved; writers create it exclusively.
[[nodiscard]] std::string outputURL(const std::string& source, std::string_view extension);

// The expected byte count of compressVideo's copy: the duration times the bit rates the export will aim at
// (video as the preset sets it, audio as copied or re-encoded) plus the movie's index. Nothing is encoded.
[[nodiscard]] CompressionResult<std::int64_t> estimatedVideoSize(
    const std::string& source, VideoPreset preset);

// Exports the video as HEVC into outputURL(source, "mov") and answers that path. `progress` is called as the
// export starts, about every 0.25 s while it runs, and once with exactly 1.0 after success, never after.
// Only one video export runs at a time in the process: a second call waits (cancellably) for the first. A
// failed export removes its partial copy; so does a stop requested at any time before the copy is kept,
// the encoding of the last frames included. A source that is not the same file at the end (its inode,
// length or modification time changed) fails the export with `sourceChanged`. A copy that lacks more than
// a second of the frames the source states (a damaged source, whose unreadable frames are skipped as
// players skip them) is kept and says how much it holds.
[[nodiscard]] CompressionResult<CompressedCopy> compressVideo(const std::string& source, VideoPreset preset,
    const ProgressCallback& progress = {}, std::stop_token stop = {});

// The photo re-encoded in memory with the quality clamped (clampedQuality). Keeps the EXIF data and the
// colour profile; a HEIC copy is turned upright, a JPEG copy keeps its orientation tag. A photo whose
// decoded pixels would take more than `photoMemoryBound` is refused (`tooLarge`) from its header, before
// any pixel is decoded; the photos being decoded at one time in the process hold at most that much
// together, and a decode waits for its turn when it would pass it.
[[nodiscard]] CompressionResult<std::vector<std::uint8_t>> encodeImage(
    const std::string& source, ImageFormat format, double quality);

// The byte count of encodeImage with these settings: exact, as it is the same encode.
[[nodiscard]] CompressionResult<std::int64_t> estimatedImageSize(
    const std::string& source, const ImageSettings& settings);

// encodeImage written exclusively to outputURL(source, "heic" or "jpg"); answers that path. A source that
// is not the same file once encoded fails with `sourceChanged`, and no copy is kept.
[[nodiscard]] CompressionResult<CompressedCopy> compressImage(
    const std::string& source, const ImageSettings& settings);

// The most memory a photo's decoded pixels may take, and all the photos decoded at one time together.
inline constexpr std::uint64_t photoMemoryBound = 1'000'000'000;

} // namespace spacehound::MediaCompressor
