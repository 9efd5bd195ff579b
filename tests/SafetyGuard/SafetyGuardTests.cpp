#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <plist/plist.h>

#include "SafetyGuard/SafetyGuard.hpp"
#include "SpacehoundCore/Fixture.hpp"
#include "support/ChildProcess.hpp"
#include "support/MacWords.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using Verdict = SafetyGuard::Verdict;

struct Case {
    std::string path;
    Verdict expected;
};

void expectVerdicts(const SafetyGuard& guard, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const Verdict verdict = guard.check(c.path);
        EXPECT_EQ(verdict, c.expected)
            << c.path << " gave " << (verdict.reason ? rawValue(*verdict.reason) : "allowed") << ", expected "
            << (c.expected.reason ? rawValue(*c.expected.reason) : "allowed");
    }
}

Verdict denied(DenialReason reason)
{
    return Verdict::denied(reason);
}

void writeInfoPlist(const std::string& bundle, const std::string& identifier, bool binary)
{
    test::makeFolder(bundle + "/Contents/MacOS");
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleIdentifier", plist_new_string(identifier.c_str()));
    char* bytes = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    test::writeFile(bundle + "/Contents/Info.plist", std::string(bytes, length));
    std::free(bytes);
    plist_free(root);
}

// A home folder with the places the guard has an opinion about.
class GuardHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string& h = home.home();
        for (const char* folder : { ".ssh", ".gnupg", ".local/share/keyrings", ".password-store",
                 ".cache/app", ".local/state", "Videos", "Templates", "Library/Keychains", "Library/Mail/V10",
                 "Library/Mobile Documents/doc", "Library/CloudStorage/Drive", ".Trash",
                 "Pictures/Photos Library.photoslibrary", "Pictures/Old.photoslibrary", "Documents",
                 "Downloads", "Library/Caches/com.example.app", ".local/share/Trash/files",
                 "Applications/Bare.app", "Work", "Work2", "mnt" })
            test::makeFolder(h + "/" + folder);
        for (const char* file : { ".ssh/id_ed25519", "Library/Keychains/login.keychain-db",
                 "Library/Mail/V10/db", ".Trash/old.txt", "Pictures/Old.photoslibrary/database",
                 "Documents/old.keychain", "Downloads/report.pdf", ".local/share/Trash/files/gone.txt",
                 "Work/notes", ".cache/app/blob" })
            test::writeFile(h + "/" + file, "x");
        test::writeFile(h + "/Downloads/caf\xE9.txt", "latin-1 name");
        writeInfoPlist(h + "/Applications/Foo.app", "com.example.foo", false);
        test::writeFile(h + "/Applications/Foo.app/Contents/MacOS/foo", "binary");
        writeInfoPlist(h + "/Applications/Safari.app", "com.apple.Safari", true);
        writeInfoPlist(h + "/Applications/Spacehound.app", "com.quillfern.spacehound", false);
        test::makeSymlink("/etc", h + "/Downloads/etc-link");
        test::makeSymlink("/etc", h + "/linked");
        test::makeFolder(home.dataDirectory());
        test::writeFile(home.dataDirectory() + "/activity.json.lzfse", "records");
    }

    [[nodiscard]] SafetyGuard guard() const
    {
        return SafetyGuard(home.home(), home.home() + "/Applications/Spacehound.app", std::nullopt,
            { home.home() + "/Work" });
    }

    test::TemporaryHome home;
};

TEST_F(GuardHome, PathTextIsCheckedFirst)
{
    const std::string h = home.home();
    expectVerdicts(guard(),
        {
            { "", denied(DenialReason::notAbsolute) },
            { "Users/me/file", denied(DenialReason::notAbsolute) },
            { std::string("/etc\0/passwd", 12), denied(DenialReason::notAbsolute) },
            { h + "/Downloads/", denied(DenialReason::notAbsolute) },
            { h + "/../home/Downloads/report.pdf", denied(DenialReason::traversal) },
            { h + "/./Downloads", denied(DenialReason::traversal) },
            { "/", denied(DenialReason::volumeRoot) },
            { "//", denied(DenialReason::volumeRoot) },
            { h + "/missing/file", denied(DenialReason::doesNotExist) },
            { h + "/Downloads/missing", denied(DenialReason::doesNotExist) },
        });
}

// An item the system's calls cannot reach for its path's length exists all the same: the refusal says so.
TEST_F(GuardHome, APathTooLongForTheSystemIsNotCalledMissing)
{
    const std::string deep = test::makeLongPath(home.home() + "/Downloads", 4428, "movie.mkv");
    ASSERT_GE(deep.size(), std::size_t { PATH_MAX });
    expectVerdicts(guard(),
        {
            { deep + "/movie.mkv", denied(DenialReason::pathTooLong) },
            { deep, denied(DenialReason::pathTooLong) },
            { home.home() + "/Downloads/" + std::string(300, 'n'), denied(DenialReason::pathTooLong) },
        });
    EXPECT_EQ(explanation(DenialReason::pathTooLong),
        "Its path is too long for the system to handle, so Spacehound can't check it.");
}

TEST_F(GuardHome, SystemFoldersAndProtectedRoots)
{
    expectVerdicts(guard(),
        {
            { "/usr", denied(DenialReason::protectedFolder) },
            { "/etc", denied(DenialReason::protectedFolder) },
            { "/usr/bin", denied(DenialReason::systemLocation) },
            { "/etc/passwd", denied(DenialReason::systemLocation) },
            { "/proc/self", denied(DenialReason::systemLocation) },
            { "/sys/kernel", denied(DenialReason::systemLocation) },
            { "/var/lib", denied(DenialReason::systemLocation) },
            { "/var/log", denied(DenialReason::protectedFolder) },
            { "/var/cache", denied(DenialReason::protectedFolder) },
            { "/tmp", denied(DenialReason::protectedFolder) },
            { "/dev/null", denied(DenialReason::systemLocation) },
        });
}

TEST_F(GuardHome, HomeFolderPlaces)
{
    const std::string h = home.home();
    expectVerdicts(guard(),
        {
            { h, denied(DenialReason::protectedFolder) },
            { h + "/Downloads", denied(DenialReason::protectedFolder) },
            { h + "/Library/Caches", denied(DenialReason::protectedFolder) },
            { h + "/.cache", denied(DenialReason::protectedFolder) },
            { h + "/.config", denied(DenialReason::protectedFolder) },
            { h + "/.local/share", denied(DenialReason::protectedFolder) },
            { h + "/.local/state", denied(DenialReason::protectedFolder) },
            { h + "/Videos", denied(DenialReason::protectedFolder) },
            { h + "/.ssh", denied(DenialReason::keychain) },
            { h + "/.ssh/id_ed25519", denied(DenialReason::keychain) },
            { h + "/.gnupg", denied(DenialReason::keychain) },
            { h + "/.local/share/keyrings", denied(DenialReason::keychain) },
            { h + "/.password-store", denied(DenialReason::keychain) },
            { h + "/.local/share/Trash", denied(DenialReason::alreadyInTrash) },
            { h + "/.local/share/Trash/files/gone.txt", denied(DenialReason::alreadyInTrash) },
            { h + "/Work/notes", denied(DenialReason::userProtected) },
            { h + "/Work", denied(DenialReason::userProtected) },
            { h + "/Work2", Verdict::allowed() },
            { h + "/.cache/app", Verdict::allowed() },
            { h + "/Library/Caches/com.example.app", Verdict::allowed() },
            { h + "/Downloads/report.pdf", Verdict::allowed() },
            { h + "/Downloads/caf\xE9.txt", Verdict::allowed() },
            // A link is judged where it lies; a folder reached through one is judged where it really is.
            { h + "/Downloads/etc-link", Verdict::allowed() },
            { h + "/linked/passwd", denied(DenialReason::systemLocation) },
        });
}

TEST_F(GuardHome, CredentialsOfCommonToolsAreRefusedLikeKeys)
{
    const std::string h = home.home();
    for (const char* folder : { ".aws", ".azure", ".config/gcloud", ".kube", ".docker/buildx" })
        test::makeFolder(h + "/" + folder);
    for (const char* file : { ".aws/credentials", ".kube/config", ".docker/config.json", ".netrc",
             ".git-credentials", ".pgpass", ".config/gcloud/credentials.db" })
        test::writeFile(h + "/" + file, "secret");
    test::makeFolder(h + "/.docker-free/buildx");
    expectVerdicts(guard(),
        {
            { h + "/.aws", denied(DenialReason::keychain) },
            { h + "/.aws/credentials", denied(DenialReason::keychain) },
            { h + "/.azure", denied(DenialReason::keychain) },
            { h + "/.config/gcloud", denied(DenialReason::keychain) },
            { h + "/.config/gcloud/credentials.db", denied(DenialReason::keychain) },
            { h + "/.kube/config", denied(DenialReason::keychain) },
            { h + "/.docker/config.json", denied(DenialReason::keychain) },
            { h + "/.netrc", denied(DenialReason::keychain) },
            { h + "/.git-credentials", denied(DenialReason::keychain) },
            { h + "/.pgpass", denied(DenialReason::keychain) },
            // Moving the folder would take the credentials along; the rest of it may go.
            { h + "/.docker", denied(DenialReason::keychain) },
            { h + "/.docker/buildx", Verdict::allowed() },
            { h + "/.config", denied(DenialReason::protectedFolder) },
        });
    // Without the credentials file the folder is nothing special.
    ::unlink((h + "/.docker/config.json").c_str());
    expectVerdicts(guard(), { { h + "/.docker", Verdict::allowed() } });
}

// The home folder seen through a bind mount at another path: its places are known by their identity, so
// the keys, the records and the protected folders are refused there too.
TEST_F(GuardHome, PlacesReachedThroughABindMountAreRefusedAllTheSame)
{
    const std::string h = home.home();
    test::TemporaryFolder elsewhere;
    const std::string view = elsewhere / "view";
    test::makeFolder(view);
    const std::string data = view + home.dataDirectory().substr(h.size());
    const SafetyGuard built = guard();
    const std::vector<Case> cases {
        { view, denied(DenialReason::protectedFolder) },
        { view + "/.ssh", denied(DenialReason::keychain) },
        { view + "/.ssh/id_ed25519", denied(DenialReason::keychain) },
        { data, denied(DenialReason::appItself) },
        { data + "/activity.json.lzfse", denied(DenialReason::appItself) },
        { view + "/.local", denied(DenialReason::protectedFolder) },
        { view + "/Downloads", denied(DenialReason::protectedFolder) },
        { view + "/.local/share/Trash/files/gone.txt", denied(DenialReason::alreadyInTrash) },
        { view + "/Work/notes", denied(DenialReason::userProtected) },
        { view + "/Downloads/report.pdf", Verdict::allowed() },
    };
    // The child reports the first case that differs, counting from 1.
    const int status = test::runInPrivateMountNamespace([&] {
        if (::mount(h.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return test::noMountNamespace;
        for (std::size_t index = 0; index < cases.size(); ++index) {
            if (built.check(cases[index].path) != cases[index].expected)
                return static_cast<int>(index) + 1;
        }
        return 0;
    });
    if (status == test::noMountNamespace)
        GTEST_SKIP() << "a private mount namespace with a bind mount cannot be made here";
    ASSERT_GE(status, 0);
    EXPECT_EQ(status, 0) << "wrong verdict for " << cases.at(static_cast<std::size_t>(status) - 1).path;
}

TEST_F(GuardHome, MacPlacesKeepTheirReasons)
{
    const std::string h = home.home();
    expectVerdicts(guard(),
        {
            { h + "/Library/Keychains/login.keychain-db", denied(DenialReason::keychain) },
            { h + "/Documents/old.keychain", denied(DenialReason::keychain) },
            { h + "/Library/Mail/V10/db", denied(DenialReason::mailStore) },
            { h + "/Library/Mobile Documents/doc", denied(DenialReason::cloudStorage) },
            { h + "/Library/CloudStorage/Drive", denied(DenialReason::cloudStorage) },
            { h + "/.Trash/old.txt", denied(DenialReason::alreadyInTrash) },
            { h + "/Pictures/Photos Library.photoslibrary", denied(DenialReason::photosLibrary) },
            { h + "/Pictures/Old.photoslibrary", Verdict::allowed() },
            { h + "/Pictures/Old.photoslibrary/database", denied(DenialReason::photosLibrary) },
            { h + "/Applications/Foo.app", Verdict::allowed() },
            { h + "/Applications/Foo.app/Contents/MacOS/foo", denied(DenialReason::insideAppBundle) },
            { h + "/Applications/Safari.app", denied(DenialReason::appleApp) },
            { h + "/Applications/Safari.app/Contents/Info.plist", denied(DenialReason::appleApp) },
            { h + "/Applications/Bare.app", Verdict::allowed() },
        });
    EXPECT_FALSE(SafetyGuard::isAppleApp(h + "/Applications/Bare.app"));
    EXPECT_TRUE(SafetyGuard::isAppleApp("/System/Applications/Missing.app"));
}

TEST_F(GuardHome, OwnBundleAndRecordsComeBeforeUserProtection)
{
    const std::string h = home.home();
    const SafetyGuard guard(
        h, h + "/Applications/Spacehound.app", std::nullopt, { h + "/Applications", h + "/.local" });
    expectVerdicts(guard,
        {
            { h + "/Applications/Spacehound.app", denied(DenialReason::appItself) },
            { h + "/Applications/Spacehound.app/Contents/Info.plist", denied(DenialReason::appItself) },
            { home.dataDirectory(), denied(DenialReason::appItself) },
            { home.dataDirectory() + "/activity.json.lzfse", denied(DenialReason::appItself) },
        });
}

TEST_F(GuardHome, RedirectedDataFolderIsProtectedWhereverItPoints)
{
    test::TemporaryFolder elsewhere;
    test::makeFolder(elsewhere / "real/records");
    test::writeFile(elsewhere / "real/records/activity.json.lzfse", "records");
    test::makeSymlink(elsewhere / "real/records", elsewhere / "link");
    test::writeFile(elsewhere / "real/neighbour", "x");
    ASSERT_EQ(::setenv("SPACEHOUND_DATA_DIR", (elsewhere / "link").c_str(), 1), 0);

    // Even a caller that names another records folder cannot expose the real one.
    const SafetyGuard guard(home.home(), "/nonexistent/Spacehound.app", home.home() + "/Documents", {});
    expectVerdicts(guard,
        {
            { elsewhere / "real/records", denied(DenialReason::appItself) },
            { elsewhere / "real/records/activity.json.lzfse", denied(DenialReason::appItself) },
            { elsewhere / "link", denied(DenialReason::appItself) },
            { elsewhere / "link/activity.json.lzfse", denied(DenialReason::appItself) },
            { elsewhere / "real", denied(DenialReason::appItself) }, // would take the records along
            { home.home() + "/Documents/old.keychain", denied(DenialReason::appItself) },
            { elsewhere / "real/neighbour", Verdict::allowed() },
        });
}

TEST_F(GuardHome, MountPointsAreVolumeRoots)
{
    test::ScratchMount mount(home.home() + "/mnt");
    if (!mount.isMounted())
        GTEST_SKIP() << mount.reason();
    test::writeFile(home.home() + "/mnt/file", "x");
    test::makeFolder(home.home() + "/mnt/.Trash-1000/files");
    EXPECT_TRUE(SafetyGuard::isMountPoint(home.home() + "/mnt"));
    EXPECT_FALSE(SafetyGuard::isMountPoint(home.home() + "/mnt/file"));
    EXPECT_FALSE(SafetyGuard::isMountPoint(home.home() + "/Downloads/etc-link"));
    expectVerdicts(guard(),
        {
            { home.home() + "/mnt", denied(DenialReason::volumeRoot) },
            { home.home() + "/mnt/file", Verdict::allowed() },
            { home.home() + "/mnt/.Trash-1000/files", denied(DenialReason::alreadyInTrash) },
        });
}

TEST_F(GuardHome, ImmutableAndAppendOnlyFilesAreLocked)
{
    const std::string path = home.home() + "/Downloads/report.pdf";
    for (const int flag : { FS_IMMUTABLE_FL, FS_APPEND_FL }) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int flags = 0;
        const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (!set) {
            ::close(fd);
            GTEST_SKIP() << "this file system cannot mark files immutable or append-only";
        }
        EXPECT_EQ(guard().check(path), denied(DenialReason::locked));
        flags &= ~flag;
        EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
        ::close(fd);
        EXPECT_EQ(guard().check(path), Verdict::allowed());
    }
}

TEST(DenialReason, RawValuesSentencesAndJson)
{
    for (const DenialReason reason : DenialReasons::allCases) {
        EXPECT_EQ(denialReasonFromRaw(rawValue(reason)), reason);
        EXPECT_EQ(decode<DenialReason>(JSON(reason)), reason);
        EXPECT_FALSE(explanation(reason).empty());
    }
    EXPECT_EQ(rawValue(DenialReason::keychain), "keychain");
    EXPECT_EQ(explanation(DenialReason::traversal),
        "Paths with \u201c..\u201d or \u201c.\u201d are never accepted.");
    EXPECT_EQ(explanation(DenialReason::protectedFolder),
        "A top-level folder the system and you rely on. Its contents can be reviewed, the folder itself "
        "can't be removed.");
    EXPECT_FALSE(denialReasonFromRaw("Keychain"));
    EXPECT_FALSE(decode<DenialReason>(JSON("unknown")));
    EXPECT_FALSE(decode<DenialReason>(JSON(3)));
}

// A refusal is explained in this computer's words: the reasons a Linux guard gives (keys and keyrings
// are refused as keychains are) and those it never gives name nothing of a Mac's.
TEST(DenialReason, SentencesNameNothingOfAMac)
{
    for (const DenialReason reason : DenialReasons::allCases)
        EXPECT_EQ(test::macWordsIn(explanation(reason)), std::vector<std::string> {}) << explanation(reason);
}

} // namespace
} // namespace spacehound
