/*
 * Checks the two digests that tell copies apart, and what the search does when a file no longer
 * matches its scanned record. sampleHash reads a small file whole and a larger one at both ends;
 * fullHash covers all of it and can go on from the head that the sample already read. Both give
 * nothing unless the path is a regular file of the recorded size. The search test builds on this:
 * a copy changed before or during findDuplicates must drop out while the remaining two still form
 * a group.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

#include "DuplicatesFixture.hpp"
#include "support/ChildProcess.hpp"

namespace spacehound {
namespace {

using test::contentOf;
using test::sha256Of;

// A byte XORed with a value other than zero always changes, whatever it was before. The offset
// must lie inside the string.
std::string withByteFlipped(std::string bytes, std::size_t offset)
{
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5a);
    return bytes;
}

TEST(DuplicateDigests, knownDigestAndEmptyFile)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "abc", "abc");
    test::writeFile(folder / "empty", "");
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(DuplicateFinder::sampleHash(folder / "abc", 3), abc);
    EXPECT_EQ(DuplicateFinder::fullHash(folder / "abc", 3), abc);
    // An empty file gets no digest even though its size of 0 is right. To the caller that looks
    // the same as a missing file.
    EXPECT_EQ(DuplicateFinder::sampleHash(folder / "empty", 0), std::nullopt);
    EXPECT_EQ(DuplicateFinder::sampleHash(folder / "missing", 3), std::nullopt);
}

// The limit is 131072 bytes, twice 65536. One byte more leaves a single byte unread by the sample:
// the head covers offsets 0 to 65535 and the tail 65537 to 131072, so a change at 65536 goes
// unnoticed while its neighbours on both sides are caught.
TEST(DuplicateDigests, smallFilesAreSampledWholeAndLargerOnesByTheirEnds)
{
    test::TemporaryFolder folder;
    const std::string whole = contentOf(131072, 1);
    const std::string sampled = contentOf(131073, 2);
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        // Says whether the samples must agree. The whole digests must differ in each case.
        bool sampleEqual;
    };
    const std::vector<Case> cases {
        { "128 KiB, middle byte differs", whole, withByteFlipped(whole, 65536), false },
        { "128 KiB + 1, middle byte differs", sampled, withByteFlipped(sampled, 65536), true },
        { "128 KiB + 1, first byte differs", sampled, withByteFlipped(sampled, 0), false },
        { "128 KiB + 1, last byte differs", sampled, withByteFlipped(sampled, 131072), false },
        { "128 KiB + 1, byte 65535 differs", sampled, withByteFlipped(sampled, 65535), false },
        { "128 KiB + 1, byte 65537 differs", sampled, withByteFlipped(sampled, 65537), false },
    };
    for (const Case& c : cases) {
        test::writeFile(folder / "a", c.a);
        test::writeFile(folder / "b", c.b);
        const auto a = DuplicateFinder::sampleHash(folder / "a", c.a.size());
        const auto b = DuplicateFinder::sampleHash(folder / "b", c.b.size());
        ASSERT_TRUE(a && b) << c.name;
        EXPECT_EQ(*a == *b, c.sampleEqual) << c.name;
        EXPECT_EQ(DuplicateFinder::fullHash(folder / "a", c.a.size()), sha256Of(c.a)) << c.name;
        // The whole digest going on from the sample's head is the same digest.
        const auto taken = DuplicateFinder::sample(folder / "a", c.a.size());
        ASSERT_TRUE(taken) << c.name;
        // A file at or below the limit leaves no head to go on from, so in the 128 KiB case the
        // next call hands over an empty head and must still give the digest of the full content.
        EXPECT_EQ(taken->head.has_value(), c.a.size() > DuplicateFinder::wholeSampleLimit) << c.name;
        EXPECT_EQ(DuplicateFinder::fullHash(folder / "a", c.a.size(), taken->head), sha256Of(c.a)) << c.name;
        EXPECT_NE(DuplicateFinder::fullHash(folder / "a", c.a.size()),
            DuplicateFinder::fullHash(folder / "b", c.b.size()))
            << c.name;
    }
    test::writeFile(folder / "whole", whole);
    test::writeFile(folder / "sampled", sampled);
    // Pins down exactly what goes into a sample: the first 65536 bytes followed directly by the
    // last 65536, which start at offset 65537. Neither the size nor a separator is mixed in.
    EXPECT_EQ(DuplicateFinder::sampleHash(folder / "whole", whole.size()), sha256Of(whole));
    EXPECT_EQ(DuplicateFinder::sampleHash(folder / "sampled", sampled.size()),
        sha256Of(sampled.substr(0, 65536) + sampled.substr(131073 - 65536)));
}

TEST(DuplicateDigests, onlyARegularFileOfTheRecordedSizeIsRead)
{
    test::TemporaryFolder folder;
    const std::string content = contentOf(200000, 3);
    test::writeFile(folder / "file", content);
    test::makeSymlink(folder / "file", folder / "link");
    // Both digests must refuse the same things, so a file that fails one cannot pass the other.
    for (const auto& digest : { &DuplicateFinder::sampleHash, &DuplicateFinder::fullHash }) {
        EXPECT_TRUE(digest(folder / "file", content.size()));
        // One byte more or less than recorded means the file has changed since the scan. It gets
        // no digest at all, not the digest of the part that fits.
        EXPECT_EQ(digest(folder / "file", content.size() - 1), std::nullopt);
        EXPECT_EQ(digest(folder / "file", content.size() + 1), std::nullopt);
        // The link's target has the right size and content, so the refusal can come from nothing
        // but the link itself.
        EXPECT_EQ(digest(folder / "link", content.size()), std::nullopt);
        // A folder can report 4096 bytes as its own size, so it has to be refused for its type.
        EXPECT_EQ(digest(folder.path(), 4096), std::nullopt);
    }
}

// A search over `files` that gives up after a minute. A search stuck opening or reading a FIFO is then
// released by opening that FIFO for writing, and the test fails.
std::optional<std::vector<DuplicateGroup>> boundedSearch(const DuplicateFinder& finder,
    const std::vector<DuplicateFile>& files, const std::string& fifo,
    const DuplicateProgressHandler& progress)
{
    // The future returned by std::async waits for its thread when destroyed, so a stuck search
    // cannot just be abandoned; returning without releasing it would hang the test here.
    auto search = std::async(std::launch::async, [&] { return finder.findDuplicates(files, progress); });
    if (search.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the search waits on " << fifo;
        // With O_NONBLOCK this open fails at once when nobody is reading the FIFO, where a plain
        // open would wait for a reader.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        search.wait();
        if (writer >= 0)
            ::close(writer);
        return std::nullopt;
    }
    auto groups = search.get();
    if (!groups) {
        ADD_FAILURE() << groups.error().message();
        return std::nullopt;
    }
    return *groups;
}

// Applies each change to one of three equal copies. The search must succeed, and the two untouched
// copies must still be grouped.
TEST(DuplicateDigests, aFileChangedAfterTheScanLeavesItsGroupSilently)
{
    struct Change {
        const char* name;
        // The second path names an untouched copy, which the link case uses as its target.
        std::function<void(const std::string& path, const std::string& copy)> apply;
    };
    const std::vector<Change> changes {
        { "vanished",
            [](const std::string& path, const std::string&) { ASSERT_EQ(::unlink(path.c_str()), 0); } },
        { "shrunk",
            [](const std::string& path, const std::string&) {
                ASSERT_EQ(::truncate(path.c_str(), 100), 0);
            } },
        { "grown",
            [](const std::string& path, const std::string&) {
                // The old bytes are all still there at the start, so it is the size that gives the
                // change away.
                test::writeFile(path, test::readFile(path) + "more");
            } },
        { "swapped for a link to a copy",
            [](const std::string& path, const std::string& copy) {
                // The target has the same size and bytes as the file it replaces, so a search that
                // followed links would wrongly keep this path as a third copy.
                ASSERT_EQ(::unlink(path.c_str()), 0);
                test::makeSymlink(copy, path);
            } },
        { "swapped for a FIFO",
            [](const std::string& path, const std::string&) {
                ASSERT_EQ(::unlink(path.c_str()), 0);
                // Opening a FIFO for reading normally waits until someone opens it for writing,
                // which is why the search runs under boundedSearch.
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            } },
    };
    // One size sampled whole and one sampled by its ends, so both digests meet the change before the
    // search. The larger size also meets it between the steps, in the first copy: the one whose bytes
    // the later copies are compared with.
    struct Moment {
        const char* name;
        std::size_t size;
        bool betweenSteps;
    };
    const std::vector<Moment> moments { { "before the search", 5000, false },
        { "before the search", 300000, false }, { "between the steps", 300000, true } };
    test::TemporaryHome home;
    for (const Moment& moment : moments) {
        for (const Change& change : changes) {
            const std::string folder = home.home() + "/copies";
            // The round before may have left a link or a FIFO under one of these names. Writing to
            // it would change another copy or block, so the folder is made anew.
            test::removeTree(folder);
            test::makeFolder(folder);
            const std::string content = contentOf(moment.size, moment.size);
            std::vector<DuplicateFile> files;
            for (const char* name : { "a", "b", "c" }) {
                test::writeFile(folder + "/" + name, content);
                // The record is taken while the file is still intact, so the later change makes it
                // out of date.
                files.push_back(test::candidate(folder + "/" + name));
            }
            // The changed copy is a or c and never b, so b can serve as the target of the link.
            const std::string changed = folder + (moment.betweenSteps ? "/a" : "/c");
            const std::string other = folder + "/b";
            const auto changeOnce = [&] { change.apply(changed, other); };
            if (!moment.betweenSteps)
                changeOnce();
            const auto groups = boundedSearch(
                test::finderFor(home.home()), files, changed, [&](const DuplicateProgress& report) {
                    // The report with completed equal to total, 3 of 3 here, marks the end of
                    // sampling and comes before hashing. It arrives once, so the change is made
                    // once; a second unlink would fail.
                    if (moment.betweenSteps && report.stage == DuplicateProgress::Stage::sampling
                        && report.completed == report.total)
                        changeOnce();
                });
            ASSERT_TRUE(groups) << change.name << ", " << moment.name << ", " << moment.size;
            // The survivors are b and c if a was changed, otherwise a and b.
            const std::string kept[] = { moment.betweenSteps ? other : folder + "/a",
                moment.betweenSteps ? folder + "/c" : other };
            EXPECT_EQ(test::pathGroups(*groups), (test::PathGroups { { kept[0], kept[1] } }))
                << change.name << ", " << moment.name << ", " << moment.size;
        }
    }
}

// A file that cannot be opened leaves its group the way a vanished one does above; here the child only
// digests, because a search in a child forked from this threaded process could wait forever on the
// blocking-work pool's lock, copied mid-use by the fork.
TEST(DuplicateDigests, aFileMadeUnreadableAfterTheScanGetsNoDigest)
{
    // Root may open a file whatever its mode, so the digests have to be taken as another user.
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to digest as another user";
    test::TemporaryFolder folder;
    // The other user must be able to pass through the folder. Otherwise the readable file would
    // fail as well and the test could not tell the two apart.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string content = contentOf(300000, 4);
    for (const char* name : { "readable", "unreadable" })
        test::writeFile(folder / name, content);
    ASSERT_EQ(::chmod((folder / "unreadable").c_str(), 0), 0);
    // A failed expectation inside the child would not reach this process, so the verdict comes
    // back as the exit status.
    const int status = test::runInChild(
        [&] {
            const bool readable = DuplicateFinder::sampleHash(folder / "readable", content.size())
                && DuplicateFinder::fullHash(folder / "readable", content.size());
            // The readable file needs both digests to pass, whereas a single digest of the
            // unreadable one is enough to fail.
            const bool unreadable = DuplicateFinder::sampleHash(folder / "unreadable", content.size())
                || DuplicateFinder::fullHash(folder / "unreadable", content.size());
            return readable && !unreadable ? 0 : 1;
        },
        true);
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace spacehound
