#include "MediaCompress/MediaFixtures.hpp"

#include <sys/stat.h>

#include "MediaCompress/MediaCompressor.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

TEST(MediaKind, ExtensionPicksTheCheckAndTheFileDecides)
{
    test::TemporaryFolder folder;
    test::makeTestClip(folder / "clip.MP4", "160x120", 0.4);
    test::makeClip(folder / "sound.mov", { "-f", "lavfi", "-i", "sine=duration=0.4", "-c:a", "aac" });
    // Sound with cover art: the picture is an attached still, not a video track.
    test::makeClip(folder / "song.mp4",
        { "-f", "lavfi", "-i", "sine=duration=0.4", "-f", "lavfi", "-i",
            "testsrc2=size=64x64:rate=1:duration=1", "-map", "0", "-map", "1", "-c:a", "aac", "-c:v", "png",
            "-disposition:v:0", "attached_pic" });
    startVips();
    vips::VImage::black(8, 6).write_to_file((folder / "photo.JPG").c_str());
    vips::VImage::black(8, 6).write_to_file((folder / "picture.png").c_str());
    test::writeFile(folder / "document.pdf", "%PDF-1.4\n");
    test::writeFile(folder / "broken.jpg", "not a picture");
    test::writeFile(folder / "broken.mov", "not a movie");
    const std::string whole = test::readFile(folder / "clip.MP4");
    test::writeFile(folder / "cut.mp4", whole.substr(0, whole.size() / 2)); // its index is at the end
    // Opening a pipe for reading waits for a writer: these names must be judged without opening anything,
    // and pipes posing as media must be refused without waiting.
    for (const char* name : { "clip", "clip.xyz", "clip.pdf", "pipe.mp4", "pipe.jpg" })
        ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);

    const std::vector<std::pair<std::string, std::optional<MediaKind>>> cases = {
        { "clip.MP4", MediaKind::video },
        { "photo.JPG", MediaKind::image },
        { "picture.png", MediaKind::image },
        { "sound.mov", std::nullopt },
        { "song.mp4", std::nullopt },
        { "document.pdf", std::nullopt },
        { "broken.jpg", std::nullopt },
        { "broken.mov", std::nullopt },
        { "cut.mp4", std::nullopt },
        { "missing.mov", std::nullopt },
        { "clip", std::nullopt },
        { "clip.xyz", std::nullopt },
        { "clip.pdf", std::nullopt },
        { "pipe.mp4", std::nullopt },
        { "pipe.jpg", std::nullopt },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(MediaCompressor::kind(folder / name), expected) << name;
    EXPECT_EQ(MediaCompressor::compressVideo(folder / "pipe.mp4", VideoPreset::hevc1080).error().code,
        CompressionError::Code::unreadable);
    EXPECT_EQ(MediaCompressor::compressImage(folder / "pipe.jpg", {}).error().code,
        CompressionError::Code::unreadable);
}

} // namespace
} // namespace spacehound
