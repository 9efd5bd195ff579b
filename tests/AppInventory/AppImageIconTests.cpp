/*
 * Checks how an application's icon is read out of an AppImage. The fixture tests lay out small
 * folder trees, pack each into an image behind a runtime program and compare the bytes read back.
 * The plain tests below need no image: they check where the image starts, how pictures are told
 * apart and how paths inside an image are normalized. /bin/true stands in as the runtime, so the
 * tests need it to be an ELF program.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AppInventory/AppImageIcon.hpp"
#include "AppInventory/SquashImage.hpp"
#include "support/AppImageFile.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using AppImageIcon::Format;
using test::makeFolder;
using test::makeSymlink;
using test::writeFile;

// A PNG's signature followed by a tag, so that each picture can be told from the others.
std::string png(std::string_view tag)
{
    // Only the eight signature bytes are real, so these pictures pass a check of their first bytes
    // but could not be decoded.
    return "\x89PNG\r\n\x1a\n" + std::string(tag);
}

const std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                        "height=\"8\"><rect width=\"8\" height=\"8\"/></svg>\n";

std::string desktopEntry(std::string_view icon)
{
    return "[Desktop Entry]\nType=Application\nName=Krita\nExec=krita %F\nIcon=" + std::string(icon) + "\n";
}

class AppImageIconTest : public testing::Test {
protected:
    test::TemporaryFolder folder;
    // GoogleTest makes a new fixture object for each test, so the count restarts and the folder is
    // new every time.
    int made = 0;

    // An AppImage of a folder laid out by `layout` (given the folder's path).
    std::string appImage(
        const std::function<void(const std::string&)>& layout, const std::string& compression = "gzip")
    {
        // The number keeps the images of one test apart: the first is packed from image-1 into
        // Krita-1.AppImage, the second from image-2.
        const std::string number = std::to_string(++made);
        const std::string contents = folder / ("image-" + number);
        makeFolder(contents);
        layout(contents);
        const std::string path = folder / ("Krita-" + number + ".AppImage");
        test::makeAppImage(path, contents, "/bin/true", compression);
        return path;
    }
};

TEST_F(AppImageIconTest, ReadsTheDirIconLinkInEveryCompressionAppImagesUse)
{
    for (const char* compression : { "gzip", "xz", "zstd", "lz4" }) {
        const std::string path = appImage(
            [](const std::string& root) {
                writeFile(root + "/krita.png", png("the icon"));
                writeFile(root + "/krita.desktop", desktopEntry("krita"));
                makeSymlink("krita.png", root + "/.DirIcon");
                makeFolder(root + "/usr/bin");
                // This is more than two blocks of SquashFS's default 128 KiB, so the image holds a
                // file of several blocks beside the tiny ones.
                writeFile(root + "/usr/bin/krita", std::string(300000, 'k'));
            },
            compression);
        const auto icon = AppImageIcon::read(path);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(icon) << compression << ": " << icon.error().message();
        EXPECT_EQ(*icon, (AppImageIcon::Icon { png("the icon"), Format::png })) << compression;
    }
}

TEST_F(AppImageIconTest, FallsBackToThePictureTheDesktopEntryNames)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> layout;
        AppImageIcon::Icon expected;
    };
    // Together the cases set the precedence: a .DirIcon that leads to a picture inside the image
    // wins, and otherwise the name in the desktop entry is looked up. The tags differ within a
    // case, so the bytes show which file was taken.
    const std::vector<Case> cases {
        { "a .DirIcon that is the picture itself",
            [](const std::string& root) {
                writeFile(root + "/.DirIcon", png("dir icon"));
                writeFile(root + "/krita.png", png("named"));
                writeFile(root + "/krita.desktop", desktopEntry("krita"));
            },
            { png("dir icon"), Format::png } },
        { "no .DirIcon, an SVG in the root",
            [](const std::string& root) {
                writeFile(root + "/krita.svg", svg);
                writeFile(root + "/krita.desktop", desktopEntry("krita"));
            },
            { svg, Format::svg } },
        { "no .DirIcon, only the hicolor theme's picture",
            [](const std::string& root) {
                makeFolder(root + "/usr/share/icons/hicolor/256x256/apps");
                writeFile(root + "/usr/share/icons/hicolor/256x256/apps/krita.png", png("hicolor"));
                // The entry's file name differs from the icon's, so the picture has to be found
                // through the Icon line.
                writeFile(root + "/org.kde.krita.desktop", desktopEntry("krita"));
            },
            { png("hicolor"), Format::png } },
        { "a .DirIcon that is not a picture",
            [](const std::string& root) {
                writeFile(root + "/.DirIcon", "GIF89a");
                writeFile(root + "/krita.png", png("named"));
                writeFile(root + "/krita.desktop", desktopEntry("krita"));
            },
            { png("named"), Format::png } },
        { "a .DirIcon link that climbs out of the image",
            [](const std::string& root) {
                // The target lies above the image's root, so the link must not be followed on the
                // machine running the test; the named picture is expected instead.
                makeSymlink("../../../etc/hostname", root + "/.DirIcon");
                writeFile(root + "/krita.png", png("named"));
                writeFile(root + "/krita.desktop", desktopEntry("krita"));
            },
            { png("named"), Format::png } },
        { "a .DirIcon link to an absolute path",
            [](const std::string& root) {
                makeSymlink("/usr/share/pixmaps/debian-logo.png", root + "/.DirIcon");
                writeFile(root + "/krita.png", png("named"));
                writeFile(root + "/krita.desktop", desktopEntry("krita"));
            },
            { png("named"), Format::png } },
        { "links that go round in a loop",
            [](const std::string& root) {
                // .DirIcon leads to a, a to b and b back to a, so following the links has to stop
                // by itself before the fallback can be tried.
                makeSymlink("a", root + "/.DirIcon");
                makeSymlink("b", root + "/a");
                makeSymlink("a", root + "/b");
                writeFile(root + "/krita.png", png("named"));
                writeFile(root + "/krita.desktop", desktopEntry("krita"));
            },
            { png("named"), Format::png } },
        { "a link through a folder and back up",
            [](const std::string& root) {
                makeFolder(root + "/usr/share/krita");
                writeFile(root + "/usr/share/krita/logo.png", png("deep"));
                // The target comes down to usr/share/krita/logo.png. There is no desktop entry
                // here, so no fallback could hide a link that was resolved wrongly.
                makeSymlink("usr/share/krita/../krita/./logo.png", root + "/.DirIcon");
            },
            { png("deep"), Format::png } },
    };
    for (const Case& c : cases) {
        const auto icon = AppImageIcon::read(appImage(c.layout));
        ASSERT_TRUE(icon) << c.what << ": " << icon.error().message();
        EXPECT_EQ(*icon, c.expected) << c.what;
    }
}

TEST_F(AppImageIconTest, GivesNoIconWhereNoneCanBeTaken)
{
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases {
        { "a picture over the size limit",
            [](const std::string& root) {
                // The signature adds eight bytes to sizeLimit, so the file is just over the limit.
                writeFile(root + "/.DirIcon", png(std::string(AppImageIcon::sizeLimit, 'x')));
            } },
        { "a desktop entry naming a path, not a name",
            [](const std::string& root) {
                // The picture krita.png is present, so the failure has to come from the Icon value
                // being a path.
                writeFile(root + "/krita.png", png("named"));
                writeFile(root + "/krita.desktop", desktopEntry("/usr/share/icons/krita"));
            } },
        { "a desktop entry naming a picture the image lacks",
            [](const std::string& root) { writeFile(root + "/krita.desktop", desktopEntry("krita")); } },
        { "no .DirIcon and no desktop entry",
            [](const std::string& root) { writeFile(root + "/AppRun", "#!"); } },
    };
    for (const auto& [what, layout] : cases) {
        const auto icon = AppImageIcon::read(appImage(layout));
        ASSERT_FALSE(icon) << what;
        EXPECT_EQ(icon.error().code, ErrorCode::notFound) << what;
    }
}

TEST_F(AppImageIconTest, DamagedOrForeignFilesGiveNoIcon)
{
    // A program that does not compress keeps the image's tables far from its start.
    const std::string good = appImage([](const std::string& root) {
        // Pseudo-random bytes hardly compress, and the fixed seed gives the same ones on every
        // run. The unsigned state wraps by definition, and its top byte is used because the low
        // bits of such a generator repeat after short periods.
        std::string noise(200000, '\0');
        std::uint32_t state = 12345;
        for (char& c : noise) {
            state = state * 1103515245 + 12345;
            c = static_cast<char>(state >> 24);
        }
        writeFile(root + "/AppRun", noise);
        writeFile(root + "/.DirIcon", png("x"));
    });
    const std::string bytes = test::readFile(good);
    const std::string runtime = test::readFile("/bin/true");
    // mksquashfs pads its image; the superblock says how many bytes the image itself uses.
    std::uint64_t used = 0;
    // The field is a little-endian 64-bit number at offset 40 of the superblock, read from its
    // highest byte down: bytes 00 10 followed by six zeros give 0x1000, or 4096. The cast keeps
    // bytes above 0x7F from being sign-extended.
    for (int i = 7; i >= 0; --i)
        used = (used << 8)
            | static_cast<unsigned char>(bytes[runtime.size() + 40 + static_cast<std::size_t>(i)]);
    ASSERT_LT(runtime.size() + used, bytes.size() + 1);
    // The superblock takes 96 bytes, so cutting 200 bytes into the image leaves it whole but loses
    // what it points to. The half is taken of `used`, not of the file size, so that the cut
    // removes real data and not just padding.
    const std::vector<std::pair<const char*, std::string>> cases {
        { "a text file", "#!/bin/sh\necho not an AppImage\n" },
        { "an empty file", "" },
        { "the runtime alone", runtime },
        { "the runtime and bytes that are no image", runtime + std::string(4096, '\x5a') },
        { "an image cut after its superblock", bytes.substr(0, runtime.size() + 200) },
        { "an image without its second half", bytes.substr(0, runtime.size() + used / 2) },
        { "an ELF header alone", runtime.substr(0, 64) },
    };
    for (const auto& [what, contents] : cases) {
        const std::string path = folder / "Damaged.AppImage";
        writeFile(path, contents);
        EXPECT_FALSE(AppImageIcon::read(path)) << what;
    }
    // A file that cannot be opened is a system error, distinct from the notFound of a readable
    // image without an icon.
    EXPECT_EQ(AppImageIcon::read(folder / "Missing.AppImage").error().code, ErrorCode::system);
    makeFolder(folder / "Folder.AppImage");
    EXPECT_FALSE(AppImageIcon::read(folder / "Folder.AppImage"));
}

TEST(AppImageIcon, TheImageBeginsAfterTheRuntimesLastHeaderTable)
{
    const std::string runtime = test::readFile("/bin/true");
    // A real runtime ends with its section headers.
    EXPECT_EQ(AppImageIcon::imageOffset(runtime.substr(0, 64)), runtime.size());

    // A 32-bit big-endian header: program headers at 52 (3 × 32 bytes), section headers at 1000 (5 × 40).
    std::string header(64, '\0');
    // The literal is split because E is a hex digit and would otherwise join the \x7f escape. The
    // bytes after the magic mean 32-bit and big-endian.
    header.replace(0, 6,
        "\x7f"
        "ELF\x01\x02");
    // Writes the highest byte first: put(0x20, 1000, 4) stores 00 00 03 E8.
    const auto put = [&header](std::size_t at, std::uint32_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            header[at + i] = static_cast<char>((value >> (8 * (size - 1 - i))) & 0xff);
    };
    put(0x1C, 52, 4);
    put(0x20, 1000, 4);
    put(0x28, 52, 2);
    put(0x2A, 32, 2);
    put(0x2C, 3, 2);
    put(0x2E, 40, 2);
    put(0x30, 5, 2);
    // Program headers end at 52 + 3 × 32 = 148 and section headers at 1000 + 5 × 40 = 1200; the
    // later end counts.
    EXPECT_EQ(AppImageIcon::imageOffset(header), 1200u);
    // Section headers that lie before the program headers' end leave the program headers as the end.
    put(0x20, 60, 4);
    // With no entries the section table ends where it starts, at 60, which is below 148.
    put(0x30, 0, 2);
    EXPECT_EQ(AppImageIcon::imageOffset(header), 148u);

    // The refusals that follow are a header cut short, one without the ELF magic, and a class byte
    // that is neither 1 (32-bit) nor 2 (64-bit).
    EXPECT_FALSE(AppImageIcon::imageOffset(runtime.substr(0, 40)));
    EXPECT_FALSE(AppImageIcon::imageOffset(std::string(64, '\0')));
    std::string wrongClass = runtime.substr(0, 64);
    wrongClass[4] = 3;
    EXPECT_FALSE(AppImageIcon::imageOffset(wrongClass));
    // A section table at the very end of the address range cannot hold its entries.
    std::string overflowing = runtime.substr(0, 64);
    // These eight bytes are the section table's offset in a 64-bit header. All ones is the largest
    // 64-bit value, so adding the table's size would wrap round to a small, plausible offset.
    for (std::size_t i = 0x28; i < 0x30; ++i)
        overflowing[i] = '\xff';
    EXPECT_FALSE(AppImageIcon::imageOffset(overflowing));
}

TEST(AppImageIcon, TellsPicturesByTheirFirstBytes)
{
    // A byte order mark, spaces, comments and a doctype may come before the svg element, but other
    // markup is refused, as is a PNG signature cut after four of its eight bytes.
    const std::vector<std::pair<std::string, std::optional<Format>>> cases {
        { png(""), Format::png },
        { svg, Format::svg },
        { "\xEF\xBB\xBF  <svg width='1'/>", Format::svg },
        { "<!-- made by hand -->\n<!DOCTYPE svg>\n<svg/>", Format::svg },
        { "<html><body>not a picture</body></html>", std::nullopt },
        { "GIF89a", std::nullopt },
        { "\x89PNG", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [bytes, format] : cases)
        EXPECT_EQ(AppImageIcon::formatOf(bytes), format) << bytes;
}

TEST(SquashImage, PathsInsideTheImageStayInside)
{
    // In "a/../.." the first .. returns to the root and the second would leave it, hence no value.
    // An empty path is the root itself and valid, and a leading slash is dropped, so absolute
    // paths count from the image's root.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases {
        { "a/./b/../c", "a/c" },
        { "/usr//share/", "usr/share" },
        { ".DirIcon", ".DirIcon" },
        { "a/../..", std::nullopt },
        { "../etc/passwd", std::nullopt },
        { "", "" },
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(normalizedInside(path), expected) << path;
}

} // namespace
} // namespace spacehound
