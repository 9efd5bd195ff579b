// spacehound-bench compress FILE [--preset hevc1080|hevc4K|hevcHighest] [--image heic|jpeg --quality Q]:
// compresses one file beside itself through the media compressor.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "Bench.hpp"
#include "MediaCommands.hpp"
#include "MediaCompress/MediaCompressor.hpp"
#include "SpacehoundCore/ItemInspector.hpp"

namespace spacehound::bench {
namespace {

const std::map<std::string, VideoPreset> presets { { "hevc1080", VideoPreset::hevc1080 },
    { "hevc4K", VideoPreset::hevc4K }, { "hevcHighest", VideoPreset::hevcHighest } };
const std::map<std::string, ImageFormat> formats { { "heic", ImageFormat::heic },
    { "jpeg", ImageFormat::jpeg } };

// A file that cannot be inspected counts as 0 bytes, so the figures are still printed.
std::uint64_t logicalSize(const std::string& path)
{
    const auto stats = ItemInspector::stats(path);
    return stats ? stats->logicalSize : 0;
}

int compress(const Arguments& arguments)
{
    // All three option names are listed so that their values are not taken for files: "a.mov
    // --preset hevc4K" leaves just "a.mov".
    const Arguments files = positional(arguments, { "--preset", "--image", "--quality" });
    // An unknown name gives end(), which the check below turns into the usage message before
    // anything reads preset->second or format->second.
    const auto preset = presets.find(option(arguments, "--preset").value_or("hevc1080"));
    const auto format = formats.find(option(arguments, "--image").value_or("heic"));
    const std::string qualityText = option(arguments, "--quality").value_or("0.75");
    char* end = nullptr;
    const double quality = std::strtod(qualityText.c_str(), &end);
    // strtod leaves end at the first character it could not use, so "0.8x" is refused for its "x".
    if (files.size() != 1 || preset == presets.end() || format == formats.end() || *end != '\0') {
        std::fprintf(stderr, "usage: spacehound-bench compress %s\n", compressUsage);
        return 2;
    }
    const std::string source = std::filesystem::absolute(files[0]).string();
    const std::optional<MediaKind> kind = MediaCompressor::kind(source);
    // Status 1, not 2: the command line was well formed, but the file is of no kind the compressor
    // handles.
    if (!kind) {
        std::fprintf(stderr, "spacehound-bench: %s is neither a video nor a photo\n", source.c_str());
        return 1;
    }
    const double start = monotonicSeconds();
    // The file's kind, not the options given, picks the path: for a video the image format and
    // quality are checked above but then unused, and for a photo the preset is.
    const auto output = *kind == MediaKind::video
        ? MediaCompressor::compressVideo(source, preset->second)
        : MediaCompressor::compressImage(source, { format->second, quality });
    // Taken before the result is examined and the sizes are read, so the time covers the
    // compressor call alone.
    const double seconds = monotonicSeconds() - start;
    if (!output) {
        std::fprintf(stderr, "spacehound-bench: %s\n", output.error().description().c_str());
        return 1;
    }
    JSON figures { { "output", output->path }, { "in_bytes", logicalSize(source) },
        { "out_bytes", logicalSize(output->path) }, { "seconds", seconds } };
    // A copy of a damaged video that holds less than the source's running time.
    if (output->shortCopy) {
        // These two keys appear only for a short copy, so whoever reads the JSON must treat them
        // as optional.
        figures["copy_seconds"] = output->shortCopy->seconds;
        figures["source_seconds"] = output->shortCopy->sourceSeconds;
    }
    emit(figures);
    return 0;
}

const Registration registration({ "compress", compressUsage, compress });

} // namespace
} // namespace spacehound::bench
