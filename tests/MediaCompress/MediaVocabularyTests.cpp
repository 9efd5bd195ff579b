/*
 * Checks the small rules the compressor is built on, without encoding any media: the texts of its
 * enums, the quality limits, error sentences, frame sizes and bit rates, the names of copies and
 * which paths may be suggested. Most of it is tables of input and expected result run through a
 * single function, with the failing row printed. Only the naming test touches the disk, because a
 * free name depends on what the folder already holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MediaCompress/MediaCompressor.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

TEST(MediaVocabulary, RawValuesRoundTripAndUnknownTextsGiveNothing)
{
    // Going over allCases means a newly added preset is covered as soon as it is listed there.
    for (const VideoPreset preset : VideoPresets::allCases)
        EXPECT_EQ(videoPresetFromRaw(rawValue(preset)), preset);
    for (const ImageFormat format : ImageFormats::allCases)
        EXPECT_EQ(imageFormatFromRaw(rawValue(format)), format);
    EXPECT_EQ(rawValue(VideoPreset::hevcHighest), "HEVC (original size)");
    EXPECT_EQ(rawValue(MediaKind::video), "video");
    EXPECT_EQ(mediaKindFromRaw("image"), MediaKind::image);
    // The raw values are the full texts, such as "HEVC (original size)", so the enumerators' own
    // names are unknown input and give nullopt.
    EXPECT_EQ(videoPresetFromRaw("hevc1080"), std::nullopt);
    EXPECT_EQ(imageFormatFromRaw("heic"), std::nullopt);
    EXPECT_EQ(fileExtension(ImageFormat::jpeg), "jpg");
}

TEST(MediaVocabulary, QualityIsClampedAndEqualSettingsHashAlike)
{
    EXPECT_EQ(clampedQuality(0), 0.05);
    EXPECT_EQ(clampedQuality(-3), 0.05);
    EXPECT_EQ(clampedQuality(0.75), 0.75);
    EXPECT_EQ(clampedQuality(1.7), 1.0);
    // NaN compares false with everything, so an ordinary clamp would let it through; here it has
    // to come out as the upper limit.
    EXPECT_EQ(clampedQuality(std::numeric_limits<double>::quiet_NaN()), 1.0);
    const std::hash<ImageSettings> hash;
    // 0.0 and -0.0 compare equal although their bits differ. Equal keys must hash alike, or an
    // unordered container could miss an entry that is there.
    EXPECT_EQ((ImageSettings { ImageFormat::jpeg, 0.0 }), (ImageSettings { ImageFormat::jpeg, -0.0 }));
    EXPECT_EQ(hash({ ImageFormat::jpeg, 0.0 }), hash({ ImageFormat::jpeg, -0.0 }));
    EXPECT_NE((ImageSettings { ImageFormat::jpeg, 0.5 }), (ImageSettings { ImageFormat::heic, 0.5 }));
}

TEST(MediaVocabulary, ErrorSentences)
{
    using Code = CompressionError::Code;
    EXPECT_EQ(CompressionError(Code::unreadable).description(), "This file couldn't be read.");
    EXPECT_EQ(CompressionError(Code::exportUnavailable).description(),
        "This video can't be converted to HEVC on this computer.");
    EXPECT_EQ(CompressionError(Code::writeFailed).description(), "The compressed copy couldn't be written.");
    // An export failure carries its own text, which comes back unchanged in place of a fixed
    // sentence.
    EXPECT_EQ(CompressionError::exportFailed("Disk full").description(), "Disk full");
}

TEST(MediaVocabulary, PresetsFitTheirBoxWithoutUpscalingWhicheverWayTheVideoIsTurned)
{
    struct Case {
        VideoPreset preset;
        FrameSize source;
        FrameSize expected;
    };
    // The box limits the long and the short side, not width and height, so portrait and landscape
    // are treated alike. For 4096 × 2160 the long side asks for 1920 / 4096 = 0.46875, and 2160 ×
    // 0.46875 = 1012.5 becomes the even 1012. For the 1440 square the short side asks for 1080 /
    // 1440 = 0.75. Rounding 1 down to an even number would give 0, so 2 is the smallest side.
    const Case cases[] = {
        { VideoPreset::hevc1080, { 3840, 2160 }, { 1920, 1080 } },
        { VideoPreset::hevc1080, { 2160, 3840 }, { 1080, 1920 } }, // portrait stored upright
        { VideoPreset::hevc1080, { 1920, 1080 }, { 1920, 1080 } },
        { VideoPreset::hevc1080, { 1280, 720 }, { 1280, 720 } }, // never scaled up
        { VideoPreset::hevc1080, { 4096, 2160 }, { 1920, 1012 } }, // wider than 16:9: the long side decides
        { VideoPreset::hevc1080, { 1440, 1440 }, { 1080, 1080 } }, // square: the short side decides
        { VideoPreset::hevc4K, { 7680, 4320 }, { 3840, 2160 } },
        { VideoPreset::hevc4K, { 1920, 1080 }, { 1920, 1080 } },
        { VideoPreset::hevcHighest, { 7680, 4320 }, { 7680, 4320 } },
        { VideoPreset::hevcHighest, { 321, 241 }, { 320, 240 } }, // 4:2:0 needs even sizes
        { VideoPreset::hevcHighest, { 1, 1 }, { 2, 2 } },
    };
    for (const Case& c : cases) {
        const FrameSize size = fittedSize(c.preset, c.source);
        EXPECT_EQ(size, c.expected) << rawValue(c.preset) << " " << c.source.width << "x" << c.source.height
                                    << " gave " << size.width << "x" << size.height;
    }
}

TEST(MediaVocabulary, TargetBitRateGrowsWithQualityAndNeverExceedsTheSource)
{
    const FrameSize hd { 1920, 1080 };
    // The last argument is the source's own bit rate, and 0 means it is unknown, so this value is
    // the target without a cap.
    const std::int64_t standard = targetVideoBitRate(VideoPreset::hevc1080, hd, 30, 0);
    EXPECT_GT(standard, 2'000'000);
    EXPECT_LT(standard, 10'000'000);
    EXPECT_GT(targetVideoBitRate(VideoPreset::hevcHighest, hd, 30, 0), standard);
    // The uncapped target is above 2,000,000, as checked before, so a source at 1,000,000 has to
    // pull it down to its own rate.
    EXPECT_EQ(targetVideoBitRate(VideoPreset::hevc1080, hd, 30, 1'000'000), 1'000'000);
    EXPECT_EQ(targetVideoBitRate(VideoPreset::hevc1080, hd, 0, 0), standard); // unknown rate: 30 a second
}

TEST(MediaCompressorNaming, FirstFreeNameBesideTheSource)
{
    test::TemporaryFolder folder;
    struct Case {
        std::string source;
        std::string extension;
        std::vector<std::string> existing;
        std::string expected;
    };
    // Only the last extension is dropped, so "a.b" survives, and a leading dot starts a name, not
    // an extension. The search takes the first gap: with only "(compressed 2)" present, the plain
    // name is still free.
    const Case cases[] = {
        { "Trip.MOV", "mov", {}, "Trip (compressed).mov" },
        { "Trip.MOV", "mov", { "Trip (compressed).mov" }, "Trip (compressed 2).mov" },
        { "Trip.mov", "mov", { "Trip (compressed).mov", "Trip (compressed 2).mov" },
            "Trip (compressed 3).mov" },
        { "Trip.mov", "mov", { "Trip (compressed 2).mov" }, "Trip (compressed).mov" },
        { "a.b.mov", "mov", {}, "a.b (compressed).mov" }, { "notes", "heic", {}, "notes (compressed).heic" },
        { ".hidden", "jpg", {}, ".hidden (compressed).jpg" },
        { "caf\xe9.jpeg", "jpg", {}, "caf\xe9 (compressed).jpg" }, // not UTF-8: bytes kept as they are
    };
    for (const Case& c : cases) {
        // A fresh folder for each row keeps the names made for one case from being taken in the
        // next.
        test::TemporaryFolder cell;
        for (const std::string& name : c.existing)
            test::writeFile(cell / name, "x");
        // The source is never created, so the name must follow from its path and the folder's
        // contents alone.
        EXPECT_EQ(MediaCompressor::outputURL(cell / c.source, c.extension), cell / c.expected) << c.source;
    }
    // A dangling link holds its name too.
    test::makeSymlink(folder / "nowhere", folder / "clip (compressed).mov");
    // An existence check that followed the link would find nothing and call the name free.
    EXPECT_EQ(MediaCompressor::outputURL(folder / "clip.mp4", "mov"), folder / "clip (compressed 2).mov");
}

TEST(MediaCompressorSuggestions, SystemAndApplicationDataFoldersAreNeverSuggested)
{
    struct Case {
        std::string path;
        std::string home;
        bool expected;
    };
    // Folders match by whole components, so "/Libraryx", "/home/me/snapshots" and "/home/mex" are
    // not caught by their shorter neighbours. A hidden folder directly in the home is refused
    // whatever its name, as ".configx" shows, while ".trip" deeper down is allowed. The rows with
    // home "/" check that joining a folder name to the root still matches.
    const Case cases[] = {
        { "/Users/me/Library/Caches/a.mov", "/Users/me", false },
        { "/Users/me/Library", "/Users/me", false },
        { "/Library", "/Users/me", false },
        { "/Libraryx/a.mov", "/Users/me", true },
        { "/Users/me/Movies/a.mov", "/Users/me", true },
        { "/Library/a.mov", "/", false },
        { "/opt/x/a.mp4", "/home/me", false },
        { "/usr/share/backgrounds/a.jpg", "/home/me", false },
        { "/home/me/.cache/thumbnails/a.png", "/home/me", false },
        { "/home/me/.local/share/Trash/files/a.mov", "/home/me", false },
        { "/home/me/.config/x/a.png", "/home/me", false },
        { "/home/me/.configx/a.png", "/home/me", false },
        { "/home/me/.var/app/org.example.Player/data/a.mp4", "/home/me", false },
        { "/home/me/snap/vlc/common/a.mp4", "/home/me", false },
        { "/home/me/snapshots/a.mp4", "/home/me", true },
        { "/home/me/Videos/.trip/a.mp4", "/home/me", true },
        { "/home/mex/.cache/a.mp4", "/home/me", true },
        { "/.cache/a.mp4", "/", false },
        { "/var/lib/docker/a.mp4", "/home/me", false },
        { "/snap/x/a.png", "/home/me", false },
        { "/home/me/Videos/a.mp4", "/home/me", true },
        { "/media/disk/a.mp4", "/home/me", true },
        { "/home/me/Library/a.mov", "/home/me", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaCompressor::isSuggestible(c.path, c.home), c.expected)
            << c.path << " with home " << c.home;
}

} // namespace
} // namespace spacehound
