/*
 * Checks how the size of a place is found: from a scan tree given beforehand where that tree holds
 * the path, otherwise from the disk, and how clones, links, mounts and left-out places change the
 * figure. Synthetic trees set sizes and flags exactly without writing large files, while tests
 * that scan write real files and mostly compare with lower bounds, since the file system decides
 * what it allocates. A measurer keeps the trees it scans for later calls, so the order of calls on
 * one measurer matters. Private sizes of clones come from a provider passed in, which may be
 * called on several threads.
 */
#include <sys/mount.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "StorageBreakdown/Measurer.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using Clones = Measurer::Clones;
using test::SyntheticTree;
using test::TemporaryFolder;

// A private-size provider that answers from a table and counts what it was asked, from any thread.
class PrivateSizes {
public:
    // A path missing from the table gets the fallback, 0 by default, which makes a clone wholly
    // shared. A nullopt answer stands for a private size that could not be read.
    explicit PrivateSizes(std::map<std::string, std::optional<std::uint64_t>> answers = {},
        std::optional<std::uint64_t> otherwise = 0)
        : m_answers(std::move(answers))
        , m_otherwise(otherwise)
    {
    }

    // The returned function holds a pointer to this object, so the object must outlive the calls
    // made through it. Paths are logged before the lookup, with repeats kept, so a file read twice
    // shows up.
    Measurer::PrivateSize provider()
    {
        return [this](const std::string& path) {
            // The lock protects the log; the table does not change after construction.
            const std::lock_guard lock(m_mutex);
            m_asked.push_back(path);
            const auto found = m_answers.find(path);
            return found == m_answers.end() ? m_otherwise : found->second;
        };
    }

    // Returns a copy made under the lock. Its order is the order in which threads arrived, so
    // tests compare it as a set.
    std::vector<std::string> asked()
    {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    std::map<std::string, std::optional<std::uint64_t>> m_answers;
    std::optional<std::uint64_t> m_otherwise;
    std::mutex m_mutex;
    std::vector<std::string> m_asked;
};

// None of these paths exist on disk, so the sizes can only come from the tree: 700 + 5 = 705. The
// two locked folders inside are counted and do not make the whole size unknown.
TEST(Measurer, ReadsSizesFromTheTreeWhereItHoldsThePath)
{
    TemporaryFolder folder;
    const auto tree = SyntheticTree(folder.path())
                          .file("a/b/file", 700)
                          .folder("a/b/locked", NodeFlags::unreadable)
                          .folder("a/c/locked", NodeFlags::unreadable)
                          .file("a/c/file", 5)
                          .build();
    Measurer measurer(tree);
    const Measurer::Result a = measurer.measure(folder / "a", Clones::ignored);
    EXPECT_EQ(a.bytes, 705u);
    EXPECT_EQ(a.unreadable, 2);
    // The same pointer is expected: the result shares the measurer's tree, and its node says where
    // in that tree the place lies.
    EXPECT_EQ(a.tree, tree);
    EXPECT_EQ(a.node, tree->node(folder / "a"));
    EXPECT_EQ(a.sharedWithClones, 0u);

    // Flagged unreadable: no size, whatever the tree holds below it.
    const auto flagged
        = SyntheticTree(folder.path()).folder("a", NodeFlags::unreadable).file("a/x", 10).build();
    // The count of 1 is the place itself. Without a tree and node the result cannot be used to
    // look up the 10 bytes below it.
    const Measurer::Result unreadable = Measurer(flagged).measure(folder / "a", Clones::counted);
    EXPECT_EQ(unreadable.bytes, std::nullopt);
    EXPECT_EQ(unreadable.unreadable, 1);
    EXPECT_EQ(unreadable.tree, nullptr);
    EXPECT_EQ(unreadable.node, std::nullopt);
}

// Having no tree and having one that is rooted elsewhere must end the same way, with a new scan
// rooted at the place.
TEST(Measurer, ScansAFolderTheTreeDoesNotHold)
{
    TemporaryFolder folder;
    test::placeFile(folder / "place/one", std::string(10'000, 'x'));
    test::placeFile(folder / "place/sub/two", std::string(5'000, 'y'));
    struct stat status { };
    ASSERT_EQ(::stat((folder / "place/one").c_str(), &status), 0);
    const auto elsewhere = SyntheticTree(folder / "elsewhere").file("x", 1).build();
    for (const auto& tree : { std::shared_ptr<const ScanTree>(), elsewhere }) {
        const Measurer::Result result = Measurer(tree).measure(folder / "place", Clones::ignored);
        ASSERT_TRUE(result.tree);
        EXPECT_NE(result.tree, elsewhere);
        EXPECT_EQ(result.tree->rootPath(), folder / "place");
        // The place is the root of its own scan, and the root is node 0, so its size equals the
        // tree's total.
        EXPECT_EQ(result.node, 0);
        EXPECT_EQ(result.bytes, result.tree->totalAllocated());
        // st_blocks counts units of 512 bytes. The allocation of one file is only a lower bound,
        // because the total takes in the second file too.
        EXPECT_GE(*result.bytes, static_cast<std::uint64_t>(status.st_blocks) * 512);
        EXPECT_EQ(result.unreadable, 0);
    }
}

// A place that is not there has a known size of 0, which can be added to a sum. A plain file or a
// scan that did not finish has an unknown size and counts as one unreadable place.
TEST(Measurer, AMissingPlaceIsEmptyAndAFileOrFailedScanIsUnreadable)
{
    TemporaryFolder folder;
    test::placeFile(folder / "file", "data");
    test::makeFolder(folder / "folder");
    Measurer measurer(nullptr);

    const Measurer::Result missing = measurer.measure(folder / "missing", Clones::counted);
    EXPECT_EQ(missing.bytes, 0u);
    EXPECT_EQ(missing.unreadable, 0);
    EXPECT_EQ(missing.tree, nullptr);

    const Measurer::Result file = measurer.measure(folder / "file", Clones::ignored);
    EXPECT_EQ(file.bytes, std::nullopt);
    EXPECT_EQ(file.unreadable, 1);

    std::stop_source stop;
    // Stopping before the scan starts makes the outcome the same on each run; no partly filled
    // tree may be handed out as a measurement.
    stop.request_stop();
    const Measurer::Result cancelled = Measurer(nullptr, Measurer::defaultPrivateSize(), stop.get_token())
                                           .measure(folder / "folder", Clones::ignored);
    EXPECT_EQ(cancelled.bytes, std::nullopt);
    EXPECT_EQ(cancelled.unreadable, 1);
    EXPECT_EQ(cancelled.tree, nullptr);
}

// Root can open a folder whatever its mode, so the measurement has to run in a child without
// root's rights, and giving those up needs root first.
TEST(Measurer, AFolderItCannotOpenIsUnreadable)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop privileges";
    TemporaryFolder folder;
    // The temporary folder is set to 0755 so that the unprivileged child gets as far as the locked
    // folder, where mode 0 stops it.
    test::makeFolder(folder / "locked/inside");
    ::chmod(folder.path().c_str(), 0755);
    ::chmod((folder / "locked").c_str(), 0);
    // An expectation that fails in another process is not recorded in this one, so the child
    // answers with a number and the parent checks it.
    const int status = test::runInChild(
        [&] {
            const Measurer::Result result = Measurer(nullptr).measure(folder / "locked", Clones::ignored);
            return !result.bytes && result.unreadable == 1 ? 0 : 1;
        },
        true);
    EXPECT_EQ(status, 0);
}

// A path the tree holds is answered from the tree. For other paths the disk only tells a missing
// place, which is 0, from an existing one, whose size is unknown.
TEST(MeasurerResult, SizeAtAPathComesFromTheTreeOrTheDisk)
{
    TemporaryFolder folder;
    test::makeFolder(folder / "exists");
    const Measurer::Result withoutTree;
    EXPECT_EQ(withoutTree.bytesAt(folder / "missing"), 0u);
    EXPECT_EQ(withoutTree.bytesAt(folder / "exists"), std::nullopt);

    Measurer::Result withTree;
    withTree.tree
        = SyntheticTree(folder.path()).file("held/x", 42).folder("locked", NodeFlags::unreadable).build();
    withTree.node = 0;
    EXPECT_EQ(withTree.bytesAt(folder / "held"), 42u); // not on disk, but in the tree
    // This folder is not on disk, where its absence would have given 0; the flag in the tree
    // decides first.
    EXPECT_EQ(withTree.bytesAt(folder / "locked"), std::nullopt);
    // On disk but not in the tree: reporting 0 would pass off an unmeasured folder as empty.
    EXPECT_EQ(withTree.bytesAt(folder / "exists"), std::nullopt);
    EXPECT_EQ(withTree.bytesAt(folder / "missing"), 0u);
}

// A folder ranks by what lies below it, so b has the 50 bytes of b/x and ties with the file a. The
// tie keeps the order in which they were added, b before a, and not the order of names.
TEST(MeasurerResult, TopChildrenAreTheLargestInTreeOrder)
{
    Measurer::Result result;
    EXPECT_TRUE(result.topChildren(5).empty());
    result.tree = SyntheticTree("/r").file("small", 1).file("b/x", 50).file("a", 50).file("big", 90).build();
    EXPECT_TRUE(result.topChildren(5).empty()); // no node
    result.node = 0;
    EXPECT_EQ(result.topChildren(3),
        (std::vector<Measurer::Child> { { "/r/big", "big", 90 }, { "/r/b", "b", 50 }, { "/r/a", "a", 50 } }));
    // The limit is an upper bound: asking for 10 gives the 4 there are, and asking for 0 gives
    // none.
    EXPECT_EQ(result.topChildren(10).size(), 4u);
    EXPECT_TRUE(result.topChildren(0).empty());
}

// The floor applies to the sum of the clones' sizes in the tree. Here 99,999,998 + 1 = 99,999,999
// falls one byte short, so the result is 0 without a single read; the 900,000,000 bytes of the
// plain file do not help to reach it.
TEST(CloneSharedBytes, ReadsNothingBelowTheFloor)
{
    PrivateSizes sizes;
    const auto below = SyntheticTree("/r")
                           .file("a", 99'999'998, NodeFlags::clone)
                           .file("b", 1, NodeFlags::clone)
                           .file("plain", 900'000'000)
                           .build();
    EXPECT_EQ(Measurer::cloneSharedBytes(*below, 0, sizes.provider()), 0u);
    EXPECT_TRUE(sizes.asked().empty());

    // 99,999,999 + 1 is exactly 100,000,000, which is enough, though neither clone gets there
    // alone. Once the floor is reached the small clone is read as well, and the plain file still
    // is not.
    const auto atFloor = SyntheticTree("/r")
                             .file("a", 99'999'999, NodeFlags::clone)
                             .file("b", 1, NodeFlags::clone)
                             .file("plain", 9)
                             .build();
    EXPECT_EQ(Measurer::cloneSharedBytes(*atFloor, 0, sizes.provider()), 100'000'000u);
    const auto asked = sizes.asked();
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), (std::set<std::string> { "/r/a", "/r/b" }));
}

// A clone adds its size in the tree less its private size, and never less than 0. That gives 60 -
// 60 = 0 for same, 0 for larger because 90 exceeds 50, 30 - 0 = 30 for none and 40 - 20 = 20 for
// half, in millions.
TEST(CloneSharedBytes, AddsWhatEachCloneDoesNotHoldPrivately)
{
    PrivateSizes sizes({ { "/r/same", 60'000'000 }, { "/r/larger", 90'000'000 }, { "/r/none", 0 },
        { "/r/half", 20'000'000 }, { "/r/unknown", std::nullopt } });
    const auto tree = SyntheticTree("/r")
                          .file("same", 60'000'000, NodeFlags::clone)
                          .file("larger", 50'000'000, NodeFlags::clone)
                          .file("none", 30'000'000, NodeFlags::clone)
                          .file("half", 40'000'000, NodeFlags::clone)
                          .file("unknown", 70'000'000, NodeFlags::clone)
                          .folder("excluded", NodeFlags::excluded)
                          .file("excluded/hidden", 70'000'000, NodeFlags::clone)
                          .folder("mounted", NodeFlags::otherVolume)
                          .file("mounted/hidden", 70'000'000, NodeFlags::clone)
                          .build();
    EXPECT_EQ(Measurer::cloneSharedBytes(*tree, 0, sizes.provider()), 30'000'000u + 20'000'000u);
    // The unknown clone is asked about but adds nothing. The clones below the excluded folder and
    // the other volume are not even asked about.
    const auto asked = sizes.asked();
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
        (std::set<std::string> { "/r/same", "/r/larger", "/r/none", "/r/half", "/r/unknown" }));
}

// Round and uneven counts would show a last chunk that is dropped or read twice. Each clone shares
// 100,000 - 40,000 = 60,000 bytes, so 2,001 clones give 120,060,000. The smallest count already
// holds 200,000,000 bytes, above the floor.
TEST(CloneSharedBytes, CountsEveryChunkOnce)
{
    for (const int count : { 2'000, 2'001, 9'999 }) {
        SCOPED_TRACE(count);
        SyntheticTree synthetic("/r");
        for (int index = 0; index < count; ++index)
            synthetic.file("f" + std::to_string(index), 100'000, NodeFlags::clone);
        PrivateSizes sizes({}, 40'000);
        EXPECT_EQ(Measurer::cloneSharedBytes(*synthetic.build(), 0, sizes.provider()),
            static_cast<std::uint64_t>(count) * 60'000);
        const auto asked = sizes.asked();
        // The length of the log rules out extra reads, and the number of distinct paths rules out
        // a repeat that hides a skipped file.
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), static_cast<std::size_t>(count));
    }
}

// If the clone reads needed a free thread of the same pool, jobs that fill the pool would wait for
// each other without end. The 20,000 clones of 10,000 bytes make 200,000,000, enough to pass the
// floor and cause real reads.
TEST(CloneSharedBytes, FinishesWhileEveryBlockingWorkThreadWaitsForIt)
{
    SyntheticTree synthetic("/r");
    for (int index = 0; index < 20'000; ++index)
        synthetic.file("f" + std::to_string(index), 10'000, NodeFlags::clone);
    const auto tree = synthetic.build();
    const Measurer::PrivateSize none = [](const std::string&) { return std::optional<std::uint64_t>(0); };
    std::vector<std::future<std::uint64_t>> results;
    // One job per thread leaves no thread idle to pick up work that the jobs hand out.
    for (unsigned job = 0; job < BlockingIO::threadCount(); ++job)
        results.push_back(BlockingIO::run([&] { return Measurer::cloneSharedBytes(*tree, 0, none); }));
    for (auto& result : results) {
        // The time limit lets a deadlock show as a failure here; get() alone would wait forever.
        ASSERT_EQ(result.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        EXPECT_EQ(result.get(), 200'000'000u);
    }
}

// The same place is measured both ways by one measurer. Counted, it has 150,000,010 - 150,000,000
// = 10 bytes left; ignored, it keeps all of them and reports nothing as shared.
TEST(Measurer, CloneCountingTakesSharedBytesOutOfTheSize)
{
    TemporaryFolder folder;
    const auto tree = SyntheticTree(folder.path())
                          .file("p/clone", 150'000'000, NodeFlags::clone)
                          .file("p/plain", 10)
                          .build();
    PrivateSizes sizes({}, 0); // every clone byte shared
    Measurer measurer(tree, sizes.provider());
    const Measurer::Result counted = measurer.measure(folder / "p", Clones::counted);
    EXPECT_EQ(counted.sharedWithClones, 150'000'000u);
    EXPECT_EQ(counted.bytes, 10u);
    const Measurer::Result ignored = measurer.measure(folder / "p", Clones::ignored);
    EXPECT_EQ(ignored.sharedWithClones, 0u);
    EXPECT_EQ(ignored.bytes, 150'000'010u);

    // More shared than the place holds (the tree's figure was taken earlier): 0, never below.
    const auto small = SyntheticTree(folder.path()).file("p/clone", 100'000'000, NodeFlags::clone).build();
    Measurer::PrivateSize inflated = [](const std::string&) { return std::optional<std::uint64_t>(0); };
    const Measurer::Result clamped = Measurer(small, inflated).measure(folder / "p", Clones::counted);
    EXPECT_EQ(clamped.bytes, 0u);
    EXPECT_EQ(clamped.sharedWithClones, 100'000'000u);
}

// Places measured one after another by one measurer, as a report measures them.
TEST(Measurer, APlaceInsideAnEarlierScanIsReadFromThatScansTree)
{
    TemporaryFolder folder;
    test::placeFile(folder / "outer/inner/linked", std::string(40'000, 'l'));
    // One file under two names, of which only one lies in the inner folder.
    test::makeHardLink(folder / "outer/inner/linked", folder / "outer/also-linked");
    test::placeFile(folder / "outer/own", std::string(8'000, 'o'));
    // The outer folder has to be measured first and by the same measurer, since its scan is what
    // answers for the inner one.
    Measurer measurer(nullptr);
    Measurer::Result outer = measurer.measure(folder / "outer", Clones::ignored);
    const Measurer::Result inner = measurer.measure(folder / "outer/inner", Clones::ignored);
    ASSERT_TRUE(outer.tree);
    EXPECT_EQ(inner.tree, outer.tree); // not scanned a second time
    EXPECT_EQ(inner.node, outer.tree->node(folder / "outer/inner"));
    // Taken before leaveOut, which changes the result in place. If the inner folder were scanned
    // again by itself, it would count the linked file even where the outer scan had met the other
    // name first, and the two parts would add up to more than this.
    const std::uint64_t whole = outer.bytes.value_or(0);
    outer.leaveOut({ folder / "outer/inner" });
    // The linked file counts once, in one of the two, whichever of its names the scan met first.
    EXPECT_EQ(outer.bytes.value_or(0) + inner.bytes.value_or(0), whole);
}

// A link is a known 0 with nothing unreadable, whether its target exists or not, and whether or
// not a tree was given.
TEST(Measurer, APlaceThatIsALinkIsNotFollowed)
{
    TemporaryFolder folder;
    test::placeFile(folder / "real/data", std::string(20'000, 'd'));
    test::makeSymlink(folder / "real", folder / "link");
    test::makeSymlink(folder / "nowhere", folder / "dangling");
    // The tree holds "link" but not "dangling", so the second round covers a link known from its
    // flag and one that has to be recognised on disk.
    const auto tree
        = SyntheticTree(folder.path()).file("real/data", 20'480).file("link", 0, NodeFlags::symlink).build();
    for (const auto& source : { std::shared_ptr<const ScanTree>(), tree }) {
        Measurer measurer(source);
        for (const char* name : { "link", "dangling" }) {
            SCOPED_TRACE(std::string(name) + (source ? " with a tree" : " without a tree"));
            const Measurer::Result result = measurer.measure(folder / name, Clones::ignored);
            EXPECT_EQ(result.bytes, 0u); // its target is counted where it lies
            EXPECT_EQ(result.unreadable, 0);
            EXPECT_EQ(result.tree, nullptr);
        }
    }
}

// Only a link at the end of the path is left alone. One in the middle is resolved, so the tree is
// rooted at the real folder and paths given through the link must be translated before they are
// looked up.
TEST(Measurer, PlacesBelowAPlaceReachedThroughALinkedFolderAreFoundInItsTree)
{
    TemporaryFolder folder;
    test::placeFile(folder / "real/place/inner/file", std::string(30'000, 'f'));
    test::placeFile(folder / "real/place/own", std::string(10'000, 'o'));
    test::makeSymlink(folder / "real", folder / "via");
    Measurer measurer(nullptr);
    Measurer::Result place = measurer.measure(folder / "via/place", Clones::ignored);
    ASSERT_TRUE(place.tree);
    EXPECT_EQ(place.tree->rootPath(), folder / "real/place");
    // Without that translation the folder would be on disk but not in the tree, and its size would
    // be unknown.
    const std::optional<std::uint64_t> inner = place.bytesAt(folder / "via/place/inner");
    ASSERT_TRUE(inner);
    EXPECT_GE(*inner, 30'000u);
    EXPECT_EQ(measurer.measure(folder / "via/place/inner", Clones::ignored).tree, place.tree);
    const std::uint64_t whole = place.bytes.value_or(0);
    // Leaving out needs the same translation, or the path would match nothing and the size would
    // stay whole.
    place.leaveOut({ folder / "via/place/inner" });
    EXPECT_EQ(place.bytes, whole - *inner);
}

// The place starts with 100 + 40 = 140 bytes and two unreadable folders, one of them inside the
// claimed part; the mounted folder is not one of them.
TEST(MeasurerResult, LeavingOutPlacesTakesTheirBytesAndUnreadableFolders)
{
    TemporaryFolder folder;
    const auto tree = SyntheticTree(folder.path())
                          .file("p/own", 100)
                          .file("p/claimed/x", 40)
                          .folder("p/claimed/locked", NodeFlags::unreadable)
                          .folder("p/locked", NodeFlags::unreadable)
                          .folder("p/mounted", NodeFlags::otherVolume)
                          .build();
    Measurer measurer(tree);
    Measurer::Result place = measurer.measure(folder / "p", Clones::ignored);
    ASSERT_EQ(place.bytes, 140u);
    ASSERT_EQ(place.unreadable, 2);
    // The claimed folder takes away its 40 bytes and its own locked folder. The mounted and the
    // missing place take nothing, which leaves 100 bytes and one unreadable folder.
    place.leaveOut({ folder / "p/claimed", folder / "p/mounted", folder / "p/missing" });
    EXPECT_EQ(place.bytes, 100u);
    EXPECT_EQ(place.unreadable, 1);
}

// Everything really lies in one temporary folder; only the written table says otherwise, so no
// mount and no root rights are needed.
TEST(Measurer, TellsPlacesOnOtherVolumesAndLeavesOutSecondViews)
{
    TemporaryFolder folder;
    for (const char* place : { "boot/vmlinuz", "view/copy", "plain/file" })
        test::placeFile(folder / place, std::string(10'000, 'x'));
    // Each entry gives the device, the folder of that device that is shown, and where it is
    // mounted.
    const std::string table = test::writeMountTable(folder / "mountinfo",
        {
            { "8:1", "/", "/" }, { "8:2", "/", folder / "boot" },
            { "8:1", "/data/shared", folder / "view" }, // a bind mount of a folder of the root file system
        });
    Measurer measurer(nullptr, Measurer::defaultPrivateSize(), {}, table);
    // The device 8:2 differs from that of "/", so the place is marked as being on another volume,
    // yet it is still measured.
    const Measurer::Result boot = measurer.measure(folder / "boot", Clones::ignored);
    EXPECT_TRUE(boot.onOtherVolume);
    EXPECT_GE(boot.bytes.value_or(0), 10'000u);
    const Measurer::Result plain = measurer.measure(folder / "plain", Clones::ignored);
    EXPECT_FALSE(plain.onOtherVolume);
    EXPECT_GE(plain.bytes.value_or(0), 10'000u);
    const Measurer::Result view = measurer.measure(folder / "view", Clones::ignored);
    EXPECT_EQ(view.bytes, 0u); // its files are counted where the root file system shows them
    EXPECT_EQ(view.tree, nullptr);

    // Without a table that can be read, no place counts as another volume or a second view, so the
    // view is measured like an ordinary folder.
    Measurer withoutTable(nullptr, Measurer::defaultPrivateSize(), {}, folder / "missing");
    EXPECT_FALSE(withoutTable.isOnOtherVolume(folder / "boot"));
    EXPECT_GE(withoutTable.measure(folder / "view", Clones::ignored).bytes.value_or(0), 10'000u);
}

// A real bind mount, in a mount namespace of the test's own: the folder it shows is counted once.
TEST(Measurer, ABindMountedPlaceIsNotCountedAgain)
{
    TemporaryFolder folder;
    test::placeFile(folder / "origin/data", std::string(200'000, 'd'));
    test::makeFolder(folder / "outer/view");
    test::placeFile(folder / "outer/own", std::string(10'000, 'o'));
    const std::string origin = folder / "origin";
    const std::string view = folder / "outer/view";
    // The status tells which check failed: 1 if the view was counted, 2 if the outer scan went
    // into it, 3 if the origin lost its bytes. Failing to mount has a status of its own and skips
    // the test.
    const int status = test::runInPrivateMountNamespace([&] {
        if (::mount(origin.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return test::noMountNamespace;
        // No table is passed in, so the measurer has to learn of the bind mount from the system.
        Measurer measurer(nullptr);
        const Measurer::Result viewed = measurer.measure(view, Clones::ignored);
        const Measurer::Result outer = measurer.measure(folder / "outer", Clones::ignored);
        if (viewed.bytes != 0u)
            return 1;
        if (outer.bytes.value_or(0) >= 200'000u) // the scan of the folder around it does not enter it
            return 2;
        // Leaving out the view is only right if the files still count in full at their origin.
        return measurer.measure(origin, Clones::ignored).bytes.value_or(0) >= 200'000u ? 0 : 3;
    });
    if (status == test::noMountNamespace)
        GTEST_SKIP() << "a private mount namespace with a bind mount cannot be made here";
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace spacehound
