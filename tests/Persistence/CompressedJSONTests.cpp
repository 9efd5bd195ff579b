#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "Persistence/ActivityLog.hpp"
#include "Persistence/CompressedJSON.hpp"
#include "Persistence/Lzfse.hpp"
#include "Persistence/RegrowthStore.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "Persistence/StorageLocation.hpp"
#include "Persistence/StoreFile.hpp"
#include "SpacehoundCore/Paths.hpp"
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

    // Nesting deeper than any record is refused; up to the bound, brackets inside strings not counting,
    // it reads.
    const auto nested = [](std::size_t depth, const std::string& inside) {
        return std::string(depth, '[') + inside + std::string(depth, ']');
    };
    test::writeFile(folder / "deep.json.lzfse", Lzfse::encode(nested(maximumJSONDepth + 1, "")));
    const auto deep = CompressedJSON::readJSON(folder / "deep.json.lzfse");
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().code, ErrorCode::invalidData);
    test::writeFile(folder / "bound.json.lzfse", Lzfse::encode(nested(maximumJSONDepth, R"("[[{\"[")")));
    const auto bound = CompressedJSON::readJSON(folder / "bound.json.lzfse");
    ASSERT_TRUE(bound) << bound.error().message();
}

// A pipe where a record file belongs would hold a plain open until some writer came, which may be never (a
// mount that stopped answering holds reads alike). Reads take regular files only, at once, and writes leave
// anything else where it is.
TEST(CompressedJSON, OnlyARegularFileIsReadOrReplacedAndNothingWaits)
{
    test::TemporaryFolder folder;
    const std::string pipe = folder / "activity.json.lzfse";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    test::makeFolder(folder / "tray.json.lzfse/inside");
    for (const std::string& path : { pipe, folder / "tray.json.lzfse" }) {
        SCOPED_TRACE(path);
        auto reading = std::async(std::launch::async, [&] { return CompressedJSON::readJSON(path); });
        if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // Lets the stuck read go before failing: a writer that opens and closes the pipe.
            const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            FAIL() << "the read waited on the pipe";
        }
        const Result<JSON> read = reading.get();
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, ErrorCode::notRegularFile);
        EXPECT_EQ(read.error().path, path);

        const Result<void> written = CompressedJSON::writeJSON(JSON::array({ 1 }), path);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code, ErrorCode::notRegularFile);
    }
    struct stat status { };
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(test::namesIn(folder.path()),
        (std::vector<std::string> { "activity.json.lzfse", "tray.json.lzfse" }));
    EXPECT_EQ(test::namesIn(folder / "tray.json.lzfse"), std::vector<std::string> { "inside" });
}

// A write keeps its temporary file locked until the file has its final name, so the start-up cleanup of
// another process, running beside it, never takes the temporary for abandoned and removes it from under
// the rename.
TEST(CompressedJSON, ACleanupBesideWritesNeverRemovesATemporaryBeforeItsRename)
{
    test::TemporaryFolder folder;
    std::atomic<bool> writing = true;
    std::thread cleanup([&] {
        while (writing)
            (void)CompressedJSON::removeAbandonedTemporaries(folder.path());
    });
    std::vector<std::string> failures;
    for (int write = 0; write < 1000; ++write) {
        if (Result<void> written
            = CompressedJSON::writeJSON(JSON::array({ write }), folder / "lasting.json.lzfse");
            !written)
            failures.push_back(written.error().message());
    }
    writing = false;
    cleanup.join();
    EXPECT_EQ(failures, std::vector<std::string> {});
    EXPECT_EQ(CompressedJSON::readJSON(folder / "lasting.json.lzfse"), JSON::array({ 999 }));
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

// A file of about a kilobyte can hold lists nested a million deep, which any copy of the parsed value
// would follow down to the end of the thread's stack. Whatever store it stands for, such a file reads as
// damaged: it is kept aside at once, whole, the store starts without it, and the next read finds nothing
// wrong, so it is told once.
TEST(Stores, AFileNestedAMillionDeepIsSetAsideOnceAndTheStoreStarts)
{
    const std::string crafted = Lzfse::encode(std::string(1'000'000, '[') + std::string(1'000'000, ']'));
    ASSERT_LT(crafted.size(), 4096u);
    // Opens the store of the data folder as the program does and reads it: the records it gives and the
    // file it set aside, if any.
    using Opened = std::pair<std::size_t, std::optional<SetAside>>;
    struct Case {
        const char* store;
        std::string file; // in the data folder
        std::function<Opened(const std::string& dataFolder)> open;
    };
    const Clock clock = [] { return fixedDate(); };
    const std::vector<Case> cases {
        { "history", ActivityLog::fileName,
            [&](const std::string& data) {
                ActivityLog log(data, clock);
                return Opened { log.all().size(), log.setAside() };
            } },
        { "regrowth records", RegrowthStore::fileName,
            [&](const std::string& data) {
                RegrowthStore store(data, clock);
                return Opened { store.all().size(), store.setAside() };
            } },
        { "snapshot index", std::string(SnapshotStore::folderName) + "/" + SnapshotStore::indexName,
            [&](const std::string& data) {
                SnapshotStore store(
                    data + "/" + SnapshotStore::folderName, FreedesktopTrash::forCurrentUser(), clock);
                const std::size_t listed = store.list().size();
                const auto rebuilt = store.rebuiltIndex();
                return Opened { listed, rebuilt ? rebuilt->setAside : std::nullopt };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        test::TemporaryFolder data;
        const std::string path = data / c.file;
        test::makeFolder(Paths::parent(path));
        test::writeFile(path, crafted);

        const auto [records, setAside] = c.open(data.path());
        EXPECT_EQ(records, 0u);
        ASSERT_TRUE(setAside);
        EXPECT_EQ(setAside->path, path + ".damaged-20240305-060708");
        EXPECT_EQ(test::readFile(setAside->path), crafted);
        EXPECT_EQ(setAside->kept, 0u);
        EXPECT_EQ(CompressedJSON::readJSON(path), JSON::array());

        const auto [again, setAsideAgain] = c.open(data.path());
        EXPECT_EQ(again, 0u);
        EXPECT_EQ(setAsideAgain, std::nullopt);
    }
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
