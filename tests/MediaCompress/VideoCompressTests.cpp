#include "MediaCompress/MediaFixtures.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "MediaCompress/MediaCompressor.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/TemporaryFolder.hpp"

// libvips, glib and x265 keep one-time allocations for the life of the process. FFmpeg 5.1's libx265
// wrapper leaks 8 bytes (av_malloc) for each frame still inside the encoder when an export is cancelled;
// FFmpeg's libraries have no frame pointers, so the leak's stack ends at av_malloc.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvips\nleak:libglib\nleak:libgobject\nleak:libgio\nleak:libheif\nleak:libx265\n"
           "leak:av_malloc\n";
}

namespace spacehound {
namespace {

// Clips shared by the tests here, each made on first use (ctest runs every test in a process of its own):
// two seconds at 320 × 240 with AAC sound unless named otherwise.
class VideoCompression : public testing::Test {
protected:
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::string clip(const std::string& name)
    {
        if (!s_folder)
            s_folder = std::make_unique<test::TemporaryFolder>();
        const std::string path = *s_folder / name;
        if (ItemInspector::exists(path))
            return path;
        if (name == "portrait.mp4")
            test::remuxRotated(clip("clip.mp4"), path, -90);
        else if (name == "silent.mp4")
            test::makeTestClip(path, "320x240", 2, "");
        else if (name == "deep.mp4")
            test::makeTestClip(path, "320x240", 1, "aac", "yuv420p10le");
        else if (name == "vorbis.mkv")
            test::makeTestClip(path, "320x240", 1, "libvorbis");
        else if (name == "wide.mp4")
            test::makeTestClip(path, "2560x1440", 0.2, "");
        else if (name == "long.mp4") // long enough to be caught midway: some seconds of encoding
            test::makeTestClip(path, "640x360", 4, "");
        else if (name == "ten.mp4")
            test::makeTestClip(path, "160x120", 10, "");
        else
            test::makeTestClip(path, "320x240", 2);
        return path;
    }

    // A fresh folder holding a copy of one clip, so that every copy made lands apart.
    std::string stage(const std::string& name)
    {
        const std::string path = m_work / name;
        test::writeFile(path, test::readFile(clip(name)));
        return path;
    }

    test::TemporaryFolder m_work;
    static inline std::unique_ptr<test::TemporaryFolder> s_folder;
};

struct ProgressLog {
    std::mutex mutex;
    std::vector<std::pair<char, double>> events;

    MediaCompressor::ProgressCallback recorder(char who)
    {
        return [this, who](double fraction) {
            std::lock_guard lock(mutex);
            events.emplace_back(who, fraction);
        };
    }
};

void expectHEVCMovie(const JSON& description, int longSide, int shortSide)
{
    const std::vector<JSON> video = test::streamsOfType(description, "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].value("codec_name", ""), "hevc");
    EXPECT_EQ(video[0].value("codec_tag_string", ""), "hvc1");
    const int width = video[0].value("width", 0);
    const int height = video[0].value("height", 0);
    EXPECT_EQ(std::max(width, height), longSide);
    EXPECT_EQ(std::min(width, height), shortSide);
    EXPECT_NE(description["format"].value("format_name", "").find("mov"), std::string::npos);
}

TEST_F(VideoCompression, EachPresetWritesAnHEVCMovieWithinItsSizeKeepingTheSound)
{
    const std::string source = stage("clip.mp4");
    for (const VideoPreset preset : VideoPresets::allCases) {
        ProgressLog log;
        const auto copy = MediaCompressor::compressVideo(source, preset, log.recorder('a'));
        ASSERT_TRUE(copy) << copy.error().description();
        EXPECT_EQ(copy->shortCopy, std::nullopt);
        const JSON description = test::probe(copy->path);
        expectHEVCMovie(description, 320, 240);
        // The last picture keeps its time: the video lasts as long as the source's 50 frames.
        EXPECT_NEAR(
            std::stod(test::streamsOfType(description, "video")[0].value("duration", "0")), 2.0, 0.01);
        const std::vector<JSON> audio = test::streamsOfType(description, "audio");
        ASSERT_EQ(audio.size(), 1u);
        EXPECT_EQ(audio[0].value("codec_name", ""), "aac");
        EXPECT_NEAR(std::stod(description["format"].value("duration", "0")), 2.0, 0.1);
        // Progress never goes back, and ends with exactly one 1.0.
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(log.events.back().second, 1.0);
        for (std::size_t index = 0; index + 1 < log.events.size(); ++index) {
            EXPECT_LT(log.events[index].second, 1.0);
            EXPECT_LE(log.events[index].second, log.events[index + 1].second);
        }
    }
    EXPECT_TRUE(ItemInspector::exists(m_work / "clip (compressed 3).mov"));

    const std::string wide = stage("wide.mp4");
    expectHEVCMovie(
        test::probe(MediaCompressor::compressVideo(wide, VideoPreset::hevc1080).value().path), 1920, 1080);
    expectHEVCMovie(
        test::probe(MediaCompressor::compressVideo(wide, VideoPreset::hevc4K).value().path), 2560, 1440);
}

TEST_F(VideoCompression, RotationTenBitsAndEverySoundTrackSurvive)
{
    const JSON portrait = test::probe(
        MediaCompressor::compressVideo(stage("portrait.mp4"), VideoPreset::hevc1080).value().path);
    expectHEVCMovie(portrait, 320, 240);
    EXPECT_EQ(test::rotationOf(test::streamsOfType(portrait, "video").at(0)),
        test::rotationOf(test::streamsOfType(test::probe(clip("portrait.mp4")), "video").at(0)));
    EXPECT_NE(test::rotationOf(test::streamsOfType(portrait, "video").at(0)), 0);

    const JSON deep = test::probe(
        MediaCompressor::compressVideo(stage("deep.mp4"), VideoPreset::hevcHighest).value().path);
    EXPECT_EQ(test::streamsOfType(deep, "video").at(0).value("pix_fmt", ""), "yuv420p10le");
    EXPECT_EQ(test::streamsOfType(deep, "video").at(0).value("profile", ""), "Main 10");

    const JSON silent = test::probe(
        MediaCompressor::compressVideo(stage("silent.mp4"), VideoPreset::hevc1080).value().path);
    EXPECT_TRUE(test::streamsOfType(silent, "audio").empty());

    // Vorbis cannot go into a QuickTime movie as it is: it becomes AAC.
    const JSON vorbis = test::probe(
        MediaCompressor::compressVideo(stage("vorbis.mkv"), VideoPreset::hevc1080).value().path);
    ASSERT_EQ(test::streamsOfType(vorbis, "audio").size(), 1u);
    EXPECT_EQ(test::streamsOfType(vorbis, "audio")[0].value("codec_name", ""), "aac");
    EXPECT_NEAR(std::stod(vorbis["format"].value("duration", "0")), 1.0, 0.1);
}

TEST_F(VideoCompression, EstimateIsCloseToTheCopy)
{
    const std::string source = stage("clip.mp4");
    for (const VideoPreset preset : { VideoPreset::hevc1080, VideoPreset::hevcHighest }) {
        const std::int64_t estimate = MediaCompressor::estimatedVideoSize(source, preset).value();
        const auto copy = MediaCompressor::compressVideo(source, preset);
        ASSERT_TRUE(copy);
        const auto actual = static_cast<double>(test::readFile(copy->path).size());
        EXPECT_NEAR(static_cast<double>(estimate) / actual, 1.0, 0.35)
            << rawValue(preset) << ": estimate " << estimate << ", copy " << actual;
    }
}

TEST_F(VideoCompression, UnreadableAndTruncatedVideosFailWithoutAFile)
{
    test::writeFile(m_work / "text.mp4", "not a movie");
    const std::string whole = test::readFile(clip("clip.mp4"));
    test::writeFile(m_work / "half.mp4", whole.substr(0, whole.size() / 2));
    for (const char* name : { "text.mp4", "half.mp4", "missing.mp4" }) {
        const std::string path = m_work / name;
        EXPECT_EQ(MediaCompressor::compressVideo(path, VideoPreset::hevc1080).error().description(),
            "This file couldn't be read.")
            << name;
        EXPECT_EQ(MediaCompressor::estimatedVideoSize(path, VideoPreset::hevc1080).error().code,
            CompressionError::Code::unreadable)
            << name;
    }
    for (const char* copy : { "text (compressed).mov", "half (compressed).mov", "missing (compressed).mov" })
        EXPECT_FALSE(ItemInspector::exists(m_work / copy)) << copy;
}

// The source is changed the moment the export starts (its first progress report), in each way a file can
// change under a reader: cut short and rewritten in place, rewritten whole at the same length, and replaced
// by another file under its name. Whatever the export made of it, nothing is kept.
TEST_F(VideoCompression, ASourceThatChangesDuringTheExportFailsWithoutACopy)
{
    enum class Change { cutShort, rewritten, replaced };
    for (const Change change : { Change::cutShort, Change::rewritten, Change::replaced }) {
        const std::string source = stage("clip.mp4");
        const std::string bytes = test::readFile(source);
        // An old date, so that a rewrite within the same clock tick still shows.
        const timespec old[2] = { { 1'000'000'000, 0 }, { 1'000'000'000, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), old, 0), 0);
        std::atomic<bool> changed = false;
        const auto copy = MediaCompressor::compressVideo(source, VideoPreset::hevc1080, [&](double) {
            if (changed.exchange(true))
                return;
            if (change == Change::cutShort)
                test::writeFile(source, bytes.substr(0, bytes.size() / 5));
            else if (change == Change::rewritten)
                test::writeFile(source, bytes);
            else {
                test::writeFile(source + ".new", bytes);
                ASSERT_EQ(::utimensat(AT_FDCWD, (source + ".new").c_str(), old, 0), 0);
                ASSERT_EQ(::rename((source + ".new").c_str(), source.c_str()), 0);
            }
        });
        ASSERT_TRUE(changed.load());
        ASSERT_FALSE(copy) << static_cast<int>(change) << ": a copy was kept";
        EXPECT_EQ(copy.error().code, CompressionError::Code::sourceChanged) << static_cast<int>(change);
        EXPECT_EQ(copy.error().description(), "It changed while it was being compressed.");
        EXPECT_FALSE(ItemInspector::exists(m_work / "clip (compressed).mov")) << static_cast<int>(change);
        ::unlink(source.c_str());
    }
}

// A source whose middle half was overwritten before the export: the frames there cannot be decoded and
// are skipped, and the copy says how little of the running time it holds.
TEST_F(VideoCompression, ACopyOfADamagedVideoSaysHowShortItIs)
{
    const std::string source = stage("ten.mp4");
    std::string bytes = test::readFile(source);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 4),
        bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 3 / 4), '\0');
    test::writeFile(source, bytes);

    const auto copy = MediaCompressor::compressVideo(source, VideoPreset::hevc1080);
    ASSERT_TRUE(copy) << copy.error().description();
    ASSERT_TRUE(copy->shortCopy.has_value()) << "the copy was taken for a whole one";
    EXPECT_NEAR(copy->shortCopy->sourceSeconds, 10.0, 0.1);
    EXPECT_GT(copy->shortCopy->seconds, 0.5);
    EXPECT_LT(copy->shortCopy->seconds, 8.0);
    EXPECT_TRUE(ItemInspector::exists(copy->path));
}

TEST_F(VideoCompression, CancellingMidwayLeavesNoFile)
{
    const std::string source = stage("long.mp4");
    std::stop_source stop;
    std::atomic<bool> reported = false;
    const auto copy = MediaCompressor::compressVideo(
        source, VideoPreset::hevcHighest,
        [&](double) {
            reported = true;
            stop.request_stop();
        },
        stop.get_token());
    ASSERT_TRUE(reported) << "the export ended before its first progress report";
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.error().code, CompressionError::Code::cancelled);
    EXPECT_FALSE(ItemInspector::exists(m_work / "long (compressed).mov"));
}

// Whether the file at `path` is a whole movie: its top-level atoms reach its end, the index ("moov")
// among them. While the export writes, the media atom runs to the end of the file and no index follows.
bool holdsWholeMovie(const std::string& path)
{
    const std::string bytes = test::readFile(path);
    const auto number = [&](std::size_t at, int width) {
        std::uint64_t value = 0;
        for (int index = 0; index < width; ++index)
            value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(index)]);
        return value;
    };
    bool indexed = false;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint64_t size = number(at, 4);
        if (size == 1 && at + 16 <= bytes.size())
            size = number(at + 8, 8);
        if (size < 8)
            return false;
        indexed = indexed || bytes.compare(at + 4, 4, "moov") == 0;
        at += size;
    }
    return indexed && at == bytes.size();
}

// A stop that comes once every frame is encoded and the movie written, but before the copy is kept, still
// cancels it and keeps nothing. The first progress report holds the export there: it waits until the whole
// movie is on disk, then asks to stop.
TEST_F(VideoCompression, AStopBeforeTheCopyIsKeptLeavesNoFile)
{
    const std::string source = stage("clip.mp4");
    const std::string output = m_work / "clip (compressed).mov";
    std::stop_source stop;
    std::atomic<bool> sawWholeMovie = false;
    const auto copy = MediaCompressor::compressVideo(
        source, VideoPreset::hevc1080,
        [&](double) {
            if (stop.stop_requested())
                return;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
            while (!holdsWholeMovie(output) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sawWholeMovie = holdsWholeMovie(output);
            stop.request_stop();
        },
        stop.get_token());
    ASSERT_TRUE(sawWholeMovie) << "the movie was never written whole";
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.error().code, CompressionError::Code::cancelled);
    EXPECT_FALSE(ItemInspector::exists(output));
}

TEST_F(VideoCompression, OneExportRunsAtATime)
{
    const std::string first = stage("long.mp4");
    const std::string second = stage("clip.mp4");
    ProgressLog log;
    std::once_flag once;
    const auto record = log.recorder('A');
    std::jthread secondExport;
    const auto copy = MediaCompressor::compressVideo(first, VideoPreset::hevc1080, [&](double fraction) {
        record(fraction);
        std::call_once(once, [&] {
            secondExport = std::jthread([&] {
                EXPECT_TRUE(MediaCompressor::compressVideo(second, VideoPreset::hevc1080, log.recorder('B')));
            });
        });
    });
    ASSERT_TRUE(copy);
    ASSERT_TRUE(secondExport.joinable()) << "the first export ended before its first progress report";
    secondExport.join();
    // Every report of the second export comes after the first one's 1.0.
    std::size_t firstDone = 0;
    while (firstDone < log.events.size()
        && !(log.events[firstDone].first == 'A' && log.events[firstDone].second == 1.0))
        ++firstDone;
    ASSERT_LT(firstDone, log.events.size());
    for (std::size_t index = 0; index < firstDone; ++index)
        EXPECT_EQ(log.events[index].first, 'A');
    EXPECT_EQ(log.events.back(), std::make_pair('B', 1.0));
}

} // namespace
} // namespace spacehound
