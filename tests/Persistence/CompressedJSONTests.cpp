#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "Persistence/CompressedJSON.hpp"
#include "Persistence/Lzfse.hpp"
#include "Persistence/StorageLocation.hpp"
#include "Persistence/StoreFile.hpp"
#include "StoreFixtures.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

TEST(StorageLocation, FollowsTheEnvironmentOnEveryCall)
{
    test::TemporaryHome home;
    EXPECT_EQ(StorageLocation::applicationSupport(), home.dataDirectory()); // SPACEHOUND_DATA_DIR, as set

    ::setenv("SPACEHOUND_DATA_DIR", "/somewhere/records", 1);
    EXPECT_EQ(StorageLocation::applicationSupport(), "/somewhere/records");

    ::setenv("SPACEHOUND_DATA_DIR", "", 1);
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(StorageLocation::applicationSupport(), "/data/home/Spacehound");

    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(StorageLocation::applicationSupport(), home.home() + "/.local/share/Spacehound");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("SPACEHOUND_DATA_DIR");
    EXPECT_EQ(StorageLocation::applicationSupport(), home.home() + "/.local/share/Spacehound");

    EXPECT_FALSE(std::filesystem::exists(home.home() + "/.local/share/Spacehound"));
}

JSON sampleRecord()
{
    JSON record = { { "date", 1'700'000'000.123456789 },
        { "size", std::numeric_limits<std::uint64_t>::max() }, { "name", "Photos/2024" } };
    JSONField::putPath(record, "path", std::string("/home/me/caf\xE9", 13));
    return record;
}

TEST(CompressedJSON, WritesCompactJSONInsideLZFSEAndReadsItBack)
{
    test::TemporaryFolder folder;
    const std::string path = folder / "deep/er/records.json.lzfse";
    ASSERT_TRUE(CompressedJSON::writeJSON(JSON::array({ sampleRecord() }), path)); // creates both folders

    const auto read = CompressedJSON::readJSON(path);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, JSON::array({ sampleRecord() }));
    EXPECT_EQ((*read)[0]["date"].get<double>(), 1'700'000'000.123456789);
    EXPECT_EQ(JSONField::path((*read)[0], "path"), std::string("/home/me/caf\xE9", 13));

    // The file is the LZFSE stream of the compact text and nothing else, and the write left no temporary.
    const auto text = Lzfse::decode(test::readFile(path));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, dumpJSON(JSON::array({ sampleRecord() })));
    EXPECT_EQ(text->find('\n'), std::string::npos);
    EXPECT_EQ(test::namesIn(folder / "deep/er"), std::vector<std::string> { "records.json.lzfse" });
}

TEST(CompressedJSON, ReadingFailsClearly)
{
    test::TemporaryFolder folder;
    const auto missing = CompressedJSON::readJSON(folder / "missing.json.lzfse");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().systemErrno, ENOENT);

    test::writeFile(folder / "plain.json.lzfse", R"([{"id":1}])");
    const auto plain = CompressedJSON::readJSON(folder / "plain.json.lzfse");
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().code, ErrorCode::invalidData);
    EXPECT_NE(plain.error().message().find("not an LZFSE stream"), std::string::npos)
        << plain.error().message();
    EXPECT_NE(plain.error().message().find("plain.json.lzfse"), std::string::npos);

    const std::string whole = *CompressedJSON::encodeJSON(JSON::array({ sampleRecord(), sampleRecord() }));
    test::writeFile(folder / "cut.json.lzfse", whole.substr(0, whole.size() - 5));
    EXPECT_FALSE(CompressedJSON::readJSON(folder / "cut.json.lzfse"));

    test::writeFile(folder / "not-json.json.lzfse", Lzfse::encode("{\"unclosed\": [1, 2"));
    const auto notJSON = CompressedJSON::readJSON(folder / "not-json.json.lzfse");
    ASSERT_FALSE(notJSON);
    EXPECT_EQ(notJSON.error().code, ErrorCode::invalidData);
}

TEST(CompressedJSON, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    test::TemporaryFolder folder;
    // A file where a folder should be: nothing is written.
    test::writeFile(folder / "blocker", "x");
    const auto blocked = CompressedJSON::writeJSON(JSON::array(), folder / "blocker/inside/file.json.lzfse");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().systemErrno, ENOTDIR);
    EXPECT_EQ(test::readFile(folder / "blocker"), "x");

    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    ::chmod(folder.path().c_str(), 0755);
    test::makeFolder(folder / "locked");
    const std::string path = folder / "locked/records.json.lzfse";
    ASSERT_TRUE(CompressedJSON::writeJSON(JSON::array({ 1, 2, 3 }), path));
    ::chmod((folder / "locked").c_str(), 0755);
    ::chmod(path.c_str(), 0666);
    const int status = test::runInChild(
        [&] {
            const auto written = CompressedJSON::writeJSON(JSON::array({ 4 }), path);
            return !written && written.error().systemErrno == EACCES ? 0 : 1;
        },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CompressedJSON::readJSON(path), JSON::array({ 1, 2, 3 }));
    EXPECT_EQ(test::namesIn(folder / "locked"), std::vector<std::string> { "records.json.lzfse" });
}

// A writer killed with SIGKILL part way leaves its temporary file behind; the next start removes it, but
// never the temporary of a writer that is alive, nor a file that only looks alike.
TEST(CompressedJSON, TemporariesOfKilledWritersAreRemovedLiveOnesKept)
{
    test::TemporaryFolder folder;
    const std::string abandoned = ".activity.json.lzfse.tmp-0123456789ab";
    test::writeFile(folder / abandoned, "half a write");
    const std::vector<std::string> lookAlikes { "activity.json.lzfse.tmp-0123456789ab",
        ".activity.json.lzfse.tmp-0123456789AB", ".activity.json.lzfse.tmp-0123", "activity.json.lzfse" };
    for (const std::string& name : lookAlikes)
        test::writeFile(folder / name, "kept");

    // A writer in another process, alive while it holds its temporary as writes do.
    const std::string live = ".lasting.json.lzfse.tmp-aaaaaaaaaaaa";
    test::LockHolder writer(folder / live, "being written");
    ASSERT_TRUE(writer.isHolding());

    EXPECT_EQ(CompressedJSON::removeAbandonedTemporaries(folder.path()), 1u);
    std::vector<std::string> expected = lookAlikes;
    expected.push_back(live);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::namesIn(folder.path()), expected);

    writer.kill();
    EXPECT_EQ(CompressedJSON::removeAbandonedTemporaries(folder.path()), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / live));
    EXPECT_EQ(CompressedJSON::removeAbandonedTemporaries(folder / "missing"), 0u);

    // Writes keep working beside the cleanup, and leave nothing of their own.
    ASSERT_TRUE(CompressedJSON::writeJSON(JSON::array({ 1 }), folder / "lasting.json.lzfse"));
    EXPECT_EQ(CompressedJSON::removeAbandonedTemporaries(folder.path()), 0u);
}

Date fixedDate()
{
    // 2024-03-05 06:07:08 local time, whatever the zone.
    std::tm local {};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 6;
    local.tm_min = 7;
    local.tm_sec = 8;
    local.tm_isdst = -1;
    return Date { static_cast<double>(std::mktime(&local)) + 0.5 };
}

TEST(StoreFile, SetsADamagedFileAsideBeforeTheFirstWrite)
{
    test::TemporaryFolder folder;
    const std::string path = folder / "lasting.json.lzfse";
    StoreFile missing(path, [] { return fixedDate(); });
    EXPECT_FALSE(missing.load<JSON>());
    ASSERT_TRUE(missing.save(JSON::array({ 1 })));
    EXPECT_EQ(test::namesIn(folder.path()), std::vector<std::string> { "lasting.json.lzfse" });

    test::writeFile(path, "damaged");
    StoreFile damaged(path, [] { return fixedDate(); });
    EXPECT_FALSE(damaged.load<JSON>());
    EXPECT_EQ(test::readFile(path), "damaged"); // loading alone changes nothing
    ASSERT_TRUE(damaged.save(JSON::array({ 2 })));
    ASSERT_TRUE(damaged.save(JSON::array({ 3 }))); // set aside once only
    EXPECT_EQ(test::readFile(path + ".damaged-20240305-060708"), "damaged");
    EXPECT_EQ(CompressedJSON::readJSON(path), JSON::array({ 3 }));

    // A second damaged file within the same second keeps the first one aside too.
    test::writeFile(path, "damaged again");
    StoreFile again(path, [] { return fixedDate(); });
    EXPECT_FALSE(again.load<JSON>());
    ASSERT_TRUE(again.save(JSON::array({ 4 })));
    EXPECT_EQ(test::readFile(path + ".damaged-20240305-060708"), "damaged");
    EXPECT_EQ(test::readFile(path + ".damaged-20240305-060708-2"), "damaged again");
}

TEST(StoreFile, AnUnreadableFileIsSetAsideToo)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    test::TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0777);
    const std::string path = folder / "activity.json.lzfse";
    ASSERT_TRUE(CompressedJSON::writeJSON(JSON::array({ 1 }), path));
    ::chmod(path.c_str(), 0);
    const int status = test::runInChild(
        [&] {
            StoreFile file(path, [] { return fixedDate(); });
            if (file.load<JSON>())
                return 1;
            return file.save(JSON::array({ 2 })) ? 0 : 2;
        },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CompressedJSON::readJSON(path + ".damaged-20240305-060708"), JSON::array({ 1 }));
}

} // namespace
} // namespace spacehound
