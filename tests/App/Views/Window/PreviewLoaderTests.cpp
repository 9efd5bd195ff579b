// libvips pulls in glib, whose headers clash with Qt's keywords; it must come first.
#include <vips/vips8>

#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "App/Preview/PreviewLoader.hpp"
#include "support/AccessTimes.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using Kind = PreviewContent::Kind;

// Gives each test a temporary folder of its own and helpers that create a file there and return
// its path, ready to pass to loadPreview.
class PreviewLoaderTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;

    std::string at(const std::string& name) const { return folder / name; }

    std::string picture(const std::string& name, int width, int height)
    {
        // One flat colour is enough, as the tests that use it look at size and kind, not at
        // pixels.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(QString::fromStdString(at(name)), "PNG"));
        return at(name);
    }

    // A file of `size` bytes that occupies (almost) nothing on disk.
    std::string sparse(const std::string& name, off_t size)
    {
        const int fd = ::open(at(name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        // Growing an empty file with ftruncate writes no data, so the file system stores a hole
        // that reads back as zeros.
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return at(name);
    }
};

TEST_F(PreviewLoaderTest, APictureIsDecodedAndScaledToFit)
{
    const PreviewContent small = loadPreview(picture("tide.png", 64, 48));
    EXPECT_EQ(small.kind, Kind::picture);
    EXPECT_EQ(small.picture.size(), QSize(64, 48));
    EXPECT_EQ(small.pictureWidth, 64);
    EXPECT_EQ(small.typeName, "PNG image");

    // The decoded picture is scaled down to the longest side allowed, while pictureWidth and
    // pictureHeight keep the size of the file's own picture, 3200 by 1000.
    const PreviewContent large = loadPreview(picture("wide.png", 3200, 1000));
    EXPECT_EQ(large.kind, Kind::picture);
    EXPECT_EQ(large.picture.width(), PreviewContent::maxPictureSide);
    EXPECT_EQ(large.pictureWidth, 3200);
    EXPECT_EQ(large.pictureHeight, 1000);
}

TEST_F(PreviewLoaderTest, AHeicPhotoIsDecodedThroughLibvips)
{
    // The fixture is made with libvips here; the program decodes it in the media library it loads.
    ASSERT_EQ(VIPS_INIT("tests"), 0);
    const std::string path = at("photo.heic");
    // The black image only supplies the size of 40 by 30; new_from_image fills it with the three
    // band values as red, green and blue.
    vips::VImage::black(40, 30).new_from_image({ 200.0, 120.0, 40.0 }).heifsave(path.c_str());
    const PreviewContent content = loadPreview(path);
    EXPECT_EQ(content.kind, Kind::picture);
    EXPECT_EQ(content.picture.size(), QSize(40, 30));
    // HEIC compression is lossy, so the colour in the middle is compared within 12 steps instead
    // of exactly.
    const QColor middle = content.picture.pixelColor(20, 15);
    EXPECT_NEAR(middle.red(), 200, 12);
    EXPECT_NEAR(middle.blue(), 40, 12);
}

TEST_F(PreviewLoaderTest, APictureThatCannotBeDecodedShowsItsFacts)
{
    const std::string png = picture("cut.png", 300, 200);
    // The first 200 bytes still hold the PNG signature and header, so the file is recognised as a
    // picture but its pixel data is incomplete.
    ASSERT_EQ(::truncate(png.c_str(), 200), 0);
    test::writeFile(at("noise.jpg"), std::string("\xFF\xD8\xFF\xE0 not really a JPEG", 22));
    // Three ways to fail: a picture cut short, a JPEG start followed by plain words, and 2 GiB of
    // zeros named as a JPEG. The off_t keeps the shift from overflowing an int.
    for (const std::string& path : { png, at("noise.jpg"), sparse("huge.jpg", off_t(2) << 30) }) {
        // The steady clock is not moved by changes to the system time. The limit applies to each
        // file, so even the 2 GiB one has to be given up quickly.
        const auto started = std::chrono::steady_clock::now();
        const PreviewContent content = loadPreview(path);
        EXPECT_EQ(content.kind, Kind::damagedPicture) << path;
        EXPECT_TRUE(content.picture.isNull());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << path;
    }
}

TEST_F(PreviewLoaderTest, TextShowsItsFirst64KiBWithoutACutCharacter)
{
    test::writeFile(at("notes.txt"), "First line.\nSecond line.\n");
    const PreviewContent shortText = loadPreview(at("notes.txt"));
    EXPECT_EQ(shortText.kind, Kind::text);
    EXPECT_EQ(shortText.text, "First line.\nSecond line.\n");
    EXPECT_FALSE(shortText.textIsCut);

    // "é" is two bytes; one byte in front puts a character across the 64 KiB mark.
    std::string accents = "a";
    // One byte plus pairs never lands on 100,000 exactly, so the loop ends at 100,001 bytes, well
    // past the limit.
    while (accents.size() < 100'000)
        accents += "\xC3\xA9";
    test::writeFile(at("accents.md"), accents);
    const PreviewContent longText = loadPreview(at("accents.md"));
    EXPECT_EQ(longText.kind, Kind::text);
    EXPECT_TRUE(longText.textIsCut);
    // With a limit of 65,536 bytes, 65,535 remain after the "a", which hold 32,767 whole pairs.
    // That makes 32,768 characters, and the lone first byte of the next pair is dropped.
    EXPECT_EQ(longText.text.size(), 1 + (PreviewContent::textLimit - 1) / 2);
    // Half a character decoded as UTF-8 would show up as the replacement character.
    EXPECT_FALSE(longText.text.contains(QChar::ReplacementCharacter));
}

TEST_F(PreviewLoaderTest, OtherItemsShowTheirFacts)
{
    test::makeFolder(at("site"));
    test::writeFile(at("site/index.html"), "<p>hello</p>");
    test::writeFile(at("site/style.css"), "p {}");
    const PreviewContent site = loadPreview(at("site"));
    EXPECT_EQ(site.kind, Kind::folder);
    EXPECT_EQ(site.itemCount, 2);
    EXPECT_EQ(site.name, "site");

    // The explicit length of 16 keeps the zero byte and what follows it, where a plain C string
    // would end after "text". The zero makes the item a plain file despite its .txt name.
    test::writeFile(at("binary.txt"), std::string("text\0with a zero", 16));
    EXPECT_EQ(loadPreview(at("binary.txt")).kind, Kind::file);

    // The logical size is the full 2 GiB, while the space taken on disk stays below 1 MiB because
    // the file is one hole.
    const PreviewContent disk = loadPreview(sparse("disk.img", off_t(2) << 30));
    EXPECT_EQ(disk.kind, Kind::file);
    EXPECT_EQ(disk.logicalSize, std::uint64_t(2) << 30);
    EXPECT_LT(disk.allocatedSize, std::uint64_t(1) << 20);
    // A hole reads as zero bytes, so this .txt is not shown as text either.
    EXPECT_EQ(loadPreview(sparse("zeros.txt", off_t(2) << 30)).kind, Kind::file);

    // A pipe is not opened, so nothing waits for a writer.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    const PreviewContent pipe = loadPreview(at("pipe"));
    EXPECT_EQ(pipe.kind, Kind::file);
    EXPECT_FALSE(pipe.typeName.isEmpty());

    EXPECT_EQ(loadPreview(at("vanished.txt")).kind, Kind::missing);
    // The link itself exists, but its target was never made, and that counts as missing too.
    test::makeSymlink(at("gone"), at("dangling"));
    EXPECT_EQ(loadPreview(at("dangling")).kind, Kind::missing);
}

// A preview reads a picture, text, or a folder's entries; none of them looks opened afterwards. Someone
// else's file, which the kernel does not let a reader leave untouched, still shows.
TEST_F(PreviewLoaderTest, APreviewLeavesAccessTimesAsTheyWere)
{
    const std::string png = picture("tide.png", 64, 48);
    test::writeFile(at("notes.txt"), "First line.\n");
    test::makeFolder(at("site"));
    test::writeFile(at("site/index.html"), "<p>hello</p>");
    const std::vector<std::string> paths { png, at("notes.txt"), at("site") };
    // This has to come after all the files are written and before the first preview, so that any
    // later access time comes from loadPreview.
    test::makeLookLongUnopened(paths);
    EXPECT_EQ(loadPreview(png).kind, Kind::picture);
    EXPECT_EQ(loadPreview(at("notes.txt")).kind, Kind::text);
    EXPECT_EQ(loadPreview(at("site")).itemCount, 1);
    EXPECT_EQ(test::pathsOpenedSince(paths), std::vector<std::string> {});

    // A plain return rather than a skip, as the checks above have already run and still count.
    if (!test::canDropPrivileges())
        return;
    // The child runs as another user, who needs search permission on the folder to reach the file
    // in it.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string notes = at("notes.txt");
    const int status = test::runInChild(
        [&] {
            const PreviewContent content = loadPreview(notes);
            // The child reports through its exit status, 0 when kind and text are both right, as a
            // failed expectation inside it would not reach this process.
            return content.kind == Kind::text && content.text == "First line.\n" ? 0 : 1;
        },
        true);
    EXPECT_EQ(status, 0);
}

TEST_F(PreviewLoaderTest, AnUnreadableFileShowsItsFactsAsUnreadable)
{
    // Root can read a file whatever its mode, so the refusal can only be tried from a process that
    // has given up root.
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop privileges";
    test::writeFile(at("secret.txt"), "private");
    // Mode 0600 shuts other users out of the content, while 0755 on the folder still lets them
    // look up the file's size.
    ASSERT_EQ(::chmod(at("secret.txt").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string path = at("secret.txt");
    const int status = test::runInChild(
        [&] {
            const PreviewContent content = loadPreview(path);
            // The size of 7, the length of "private", is still known, because reading a file's
            // facts needs no permission to read the file itself.
            return content.kind == Kind::file && !content.isReadable && content.logicalSize == 7 ? 0 : 1;
        },
        true);
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace spacehound
