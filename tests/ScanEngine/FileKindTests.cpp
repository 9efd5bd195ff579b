#include <gtest/gtest.h>

#include "ScanEngine/FileKind.hpp"
#include "ScanEngine/TreeStorage.hpp"

namespace spacehound {
namespace {

TEST(FileKind, ClassifiesByLastExtensionAndPackageMark)
{
    const struct {
        std::string name;
        bool isDirectory;
        bool isPackage;
        FileKind kind;
    } cases[] = {
        { "Photo.JPG", false, false, FileKind::image },
        { "backup.tar.gz", false, false, FileKind::archive },
        { "Makefile", false, false, FileKind::other },
        { ".zshrc", false, false, FileKind::other },
        { "..zip", false, false, FileKind::archive },
        { "notes.", false, false, FileKind::other },
        { "REPORT.PDF", false, false, FileKind::document },
        { "app", false, false, FileKind::other },
        { "Talk.key", false, false, FileKind::document },
        { "Tool.app", true, true, FileKind::application },
        { "Tool.app", true, false, FileKind::folder },
        { "Disk.sparsebundle", true, true, FileKind::diskImage },
        { "Talk.key", true, true, FileKind::folder },
        { "photos.jpg", true, false, FileKind::folder },
        { "bad-\xff.mov", false, false, FileKind::video },
        { "x.\xe2\x84\xaa\x45Y", false, false, FileKind::document }, // the Kelvin sign lower-cases to "k"
        // Linux's programs in one file and its disk images.
        { "Krita-5.2.2-x86_64.AppImage", false, false, FileKind::application },
        { "debian-12.iso", false, false, FileKind::diskImage },
        { "sdcard.img", false, false, FileKind::diskImage },
    };
    for (const auto& example : cases)
        EXPECT_EQ(FileKinds::classify(example.name, example.isDirectory, example.isPackage), example.kind)
            << example.name << (example.isDirectory ? " (folder)" : "");
}

TEST(FileKind, RawValuesAndTitles)
{
    ASSERT_EQ(FileKinds::allCases.size(), 10u);
    for (const FileKind kind : FileKinds::allCases)
        EXPECT_EQ(FileKinds::fromRawValue(FileKinds::rawValue(kind)), kind);
    EXPECT_EQ(FileKinds::rawValue(FileKind::diskImage), "diskImage");
    EXPECT_EQ(FileKinds::fromRawValue("Folder"), std::nullopt);
    EXPECT_EQ(FileKinds::title(FileKind::application), "Apps");
    EXPECT_EQ(FileKinds::singularTitle(FileKind::diskImage), "Disk image");
    EXPECT_EQ(FileKinds::symbol(FileKind::code), "chevron.left.forwardslash.chevron.right");
}

TEST(FileKind, PackageFolderNames)
{
    EXPECT_EQ(TreeStorage::packageExtensionCount(), 57u);
    const struct {
        std::string name;
        bool isPackage;
    } cases[] = {
        { "Tool.APP", true },
        { "Tool.app.zip", false },
        { ".app", false },
        { ".Hidden.app", true },
        { "name.", false },
        { "Library.migratedphotolibrary", true }, // 20 bytes after the dot
        { "x.app.abcdefghijklmnopqrstu", false }, // 21 bytes
        { "Tool.\xff", false },
        { "Project.xcodeproj", true },
    };
    for (const auto& example : cases)
        EXPECT_EQ(TreeStorage::isPackageName(example.name), example.isPackage) << example.name;
}

} // namespace
} // namespace spacehound
