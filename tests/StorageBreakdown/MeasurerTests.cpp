#include <sys/stat.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "StorageBreakdown/Measurer.hpp"
#include "SyntheticTree.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using Clones = Measurer::Clones;
using test::SyntheticTree;
using test::TemporaryFolder;

// A private-size provider that answers from a table and counts what it was asked, from any thread.
class PrivateSizes {
public:
    explicit PrivateSizes(std::map<std::string, std::optional<std::uint64_t>> answers = {},
        std::optional<std::uint64_t> otherwise = 0)
        : m_answers(std::move(answers))
        , m_otherwise(otherwise)
    {
    }

    Measurer::PrivateSize provider()
    {
        return [this](const std::string& path) {
            const std::lock_guard lock(m_mutex);
            m_asked.push_back(path);
            const auto found = m_answers.find(path);
            return found == m_answers.end() ? m_otherwise : found->second;
        };
    }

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

TEST(Measurer, ReadsSizesFromTheTreeWhereItHoldsThePath)
{
    TemporaryFolder folder;
    const auto tree = SyntheticTree(folder.path())
                          .file("a/b/file", 700)
                          .folder("a/b/locked", NodeFlags::unreadable)
                          .folder("a/c/locked", NodeFlags::unreadable)
                          .file("a/c/file", 5)
                          .build();
    const Measurer measurer(tree);
    const Measurer::Result a = measurer.measure(folder / "a", Clones::ignored);
    EXPECT_EQ(a.bytes, 705u);
    EXPECT_EQ(a.unreadable, 2);
    EXPECT_EQ(a.tree, tree);
    EXPECT_EQ(a.node, tree->node(folder / "a"));
    EXPECT_EQ(a.sharedWithClones, 0u);

    // Flagged unreadable: no size, whatever the tree holds below it.
    const auto flagged
        = SyntheticTree(folder.path()).folder("a", NodeFlags::unreadable).file("a/x", 10).build();
    const Measurer::Result unreadable = Measurer(flagged).measure(folder / "a", Clones::counted);
    EXPECT_EQ(unreadable.bytes, std::nullopt);
    EXPECT_EQ(unreadable.unreadable, 1);
    EXPECT_EQ(unreadable.tree, nullptr);
    EXPECT_EQ(unreadable.node, std::nullopt);
}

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
        EXPECT_EQ(result.node, 0);
        EXPECT_EQ(result.bytes, result.tree->totalAllocated());
        EXPECT_GE(*result.bytes, static_cast<std::uint64_t>(status.st_blocks) * 512);
        EXPECT_EQ(result.unreadable, 0);
    }
}

TEST(Measurer, AMissingPlaceIsEmptyAndAFileOrFailedScanIsUnreadable)
{
    TemporaryFolder folder;
    test::placeFile(folder / "file", "data");
    test::makeFolder(folder / "folder");
    const Measurer measurer(nullptr);

    const Measurer::Result missing = measurer.measure(folder / "missing", Clones::counted);
    EXPECT_EQ(missing.bytes, 0u);
    EXPECT_EQ(missing.unreadable, 0);
    EXPECT_EQ(missing.tree, nullptr);

    const Measurer::Result file = measurer.measure(folder / "file", Clones::ignored);
    EXPECT_EQ(file.bytes, std::nullopt);
    EXPECT_EQ(file.unreadable, 1);

    std::stop_source stop;
    stop.request_stop();
    const Measurer::Result cancelled = Measurer(nullptr, Measurer::defaultPrivateSize(), stop.get_token())
                                           .measure(folder / "folder", Clones::ignored);
    EXPECT_EQ(cancelled.bytes, std::nullopt);
    EXPECT_EQ(cancelled.unreadable, 1);
    EXPECT_EQ(cancelled.tree, nullptr);
}

TEST(Measurer, AFolderItCannotOpenIsUnreadable)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop privileges";
    TemporaryFolder folder;
    test::makeFolder(folder / "locked/inside");
    ::chmod(folder.path().c_str(), 0755);
    ::chmod((folder / "locked").c_str(), 0);
    const int status = test::runInChild(
        [&] {
            const Measurer::Result result = Measurer(nullptr).measure(folder / "locked", Clones::ignored);
            return !result.bytes && result.unreadable == 1 ? 0 : 1;
        },
        true);
    EXPECT_EQ(status, 0);
}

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
    EXPECT_EQ(withTree.bytesAt(folder / "locked"), std::nullopt);
    EXPECT_EQ(withTree.bytesAt(folder / "exists"), std::nullopt);
    EXPECT_EQ(withTree.bytesAt(folder / "missing"), 0u);
}

TEST(MeasurerResult, TopChildrenAreTheLargestInTreeOrder)
{
    Measurer::Result result;
    EXPECT_TRUE(result.topChildren(5).empty());
    result.tree = SyntheticTree("/r").file("small", 1).file("b/x", 50).file("a", 50).file("big", 90).build();
    EXPECT_TRUE(result.topChildren(5).empty()); // no node
    result.node = 0;
    EXPECT_EQ(result.topChildren(3),
        (std::vector<Measurer::Child> { { "/r/big", "big", 90 }, { "/r/b", "b", 50 }, { "/r/a", "a", 50 } }));
    EXPECT_EQ(result.topChildren(10).size(), 4u);
    EXPECT_TRUE(result.topChildren(0).empty());
}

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

    const auto atFloor = SyntheticTree("/r")
                             .file("a", 99'999'999, NodeFlags::clone)
                             .file("b", 1, NodeFlags::clone)
                             .file("plain", 9)
                             .build();
    EXPECT_EQ(Measurer::cloneSharedBytes(*atFloor, 0, sizes.provider()), 100'000'000u);
    const auto asked = sizes.asked();
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), (std::set<std::string> { "/r/a", "/r/b" }));
}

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
    const auto asked = sizes.asked();
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
        (std::set<std::string> { "/r/same", "/r/larger", "/r/none", "/r/half", "/r/unknown" }));
}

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
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), static_cast<std::size_t>(count));
    }
}

TEST(CloneSharedBytes, FinishesWhileEveryBlockingWorkThreadWaitsForIt)
{
    SyntheticTree synthetic("/r");
    for (int index = 0; index < 20'000; ++index)
        synthetic.file("f" + std::to_string(index), 10'000, NodeFlags::clone);
    const auto tree = synthetic.build();
    const Measurer::PrivateSize none = [](const std::string&) { return std::optional<std::uint64_t>(0); };
    std::vector<std::future<std::uint64_t>> results;
    for (unsigned job = 0; job < BlockingIO::threadCount(); ++job)
        results.push_back(BlockingIO::run([&] { return Measurer::cloneSharedBytes(*tree, 0, none); }));
    for (auto& result : results) {
        ASSERT_EQ(result.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        EXPECT_EQ(result.get(), 200'000'000u);
    }
}

TEST(Measurer, CloneCountingTakesSharedBytesOutOfTheSize)
{
    TemporaryFolder folder;
    const auto tree = SyntheticTree(folder.path())
                          .file("p/clone", 150'000'000, NodeFlags::clone)
                          .file("p/plain", 10)
                          .build();
    PrivateSizes sizes({}, 0); // every clone byte shared
    const Measurer measurer(tree, sizes.provider());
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

} // namespace
} // namespace spacehound
