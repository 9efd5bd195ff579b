/*
 * Runs complete searches over files in a temporary home and checks the groups, their order, the
 * progress reports, cancellation and the number of files open at once. The fixture writes copies
 * and returns their records, which a test may alter before searching. The search narrows the
 * candidates step by step: equal sizes go on to sampling, equal samples go on to hashing, and what
 * still agrees becomes a group. Reports can arrive from several threads, so the handlers here
 * share their state through a mutex, an atomic or a stop source.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>

#include "DuplicatesFixture.hpp"
#include "SpacehoundCore/Fixture.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "support/AccessTimes.hpp"

namespace spacehound {
namespace {

using test::candidate;
using test::contentOf;
using test::PathGroups;
using test::pathGroups;
using Stage = DuplicateProgress::Stage;

// GoogleTest builds a new object for each test, so each starts with a home of its own. Tests name
// files relative to it, and at() turns those names into full paths.
class DuplicateSearch : public ::testing::Test {
protected:
    // Writes `content` at each path below the home folder (folders made as needed) and returns the
    // candidates in the same order.
    std::vector<DuplicateFile> copies(const std::string& content, const std::vector<std::string>& names) const
    {
        std::vector<DuplicateFile> files;
        for (const std::string& name : names) {
            test::makeFolder(Paths::parent(at(name)));
            test::writeFile(at(name), content);
            files.push_back(candidate(at(name)));
        }
        return files;
    }

    [[nodiscard]] std::string at(const std::string& name) const { return m_home.home() + "/" + name; }
    [[nodiscard]] DuplicateFinder finder() const { return test::finderFor(m_home.home()); }

    // A failed search marks the test as failed and gives an empty list, so the caller can go on
    // comparing. The error is read only on failure, since the expectation does not evaluate its
    // message otherwise.
    [[nodiscard]] std::vector<DuplicateGroup> search(const std::vector<DuplicateFile>& files) const
    {
        auto groups = finder().findDuplicates(files);
        EXPECT_TRUE(groups) << groups.error().message();
        return groups.value_or(std::vector<DuplicateGroup> {});
    }

    [[nodiscard]] PathGroups groupsAt(const std::vector<std::vector<std::string>>& names) const
    {
        PathGroups groups;
        for (const auto& group : names) {
            std::vector<std::string> paths;
            for (const std::string& name : group)
                paths.push_back(at(name));
            groups.insert(paths);
        }
        return groups;
    }

    test::TemporaryHome m_home;
};

// Takes the left list by value, so lists joined in one place can be used again afterwards.
std::vector<DuplicateFile> operator+(std::vector<DuplicateFile> a, const std::vector<DuplicateFile>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(DuplicateSearch, hardLinksAreOneFileAndEmptyFilesNeverGroup)
{
    auto files = copies(contentOf(3000, 1), { "a/x", "c/x" });
    test::makeFolder(at("b"));
    test::makeHardLink(at("a/x"), at("b/x-link"));
    // Placed right behind a/x, so that a/x is the first name met for this file and has to stand
    // for it.
    files.insert(files.begin() + 1, candidate(at("b/x-link")));
    // Two names of one file and no other copy: folded together they leave a single file, which is
    // no group.
    auto linkedOnly = copies(contentOf(3000, 2), { "a/y" });
    test::makeHardLink(at("a/y"), at("b/y-link"));
    linkedOnly.push_back(candidate(at("b/y-link")));
    const auto empty = copies("", { "e1", "e2" });

    const auto groups = search(files + linkedOnly + empty);
    EXPECT_EQ(pathGroups(groups), groupsAt({ { "a/x", "c/x" } }));
    // The first name stands for the file and carries the others.
    ASSERT_EQ(groups.size(), 1u);
    // Copies come newest first, so which of the two is at the front depends on their times on
    // disk. The test looks for a/x in both places.
    const DuplicateFile& linked = groups[0].files[at("a/x") == groups[0].files[0].path ? 0 : 1];
    EXPECT_EQ(linked.otherNames, std::vector<std::string> { at("b/x-link") });
    EXPECT_EQ(linked.onDisk.linkCount, 2u);
    EXPECT_TRUE(linked.hasEveryName());
}

// A name given with no size (as the scan gives a file's further names) joins the copy it names; one the
// safety guard refuses does not, and the copy, which then keeps that name whatever moves, frees nothing.
TEST_F(DuplicateSearch, furtherNamesJoinTheirCopyUnlessRefused)
{
    const auto files = copies(contentOf(3000, 7), { "a/x", "c/x" });
    test::makeFolder(at("b"));
    test::makeFolder(at(".ssh"));
    test::makeHardLink(at("a/x"), at("b/x-link"));
    test::makeHardLink(at("c/x"), at(".ssh/x-link"));
    // The size is set to 0 by hand, to look like the record the scan gives for a further name.
    DuplicateFile further = candidate(at("b/x-link"));
    further.size = 0;
    DuplicateFile refused = candidate(at(".ssh/x-link"));
    refused.size = 0;

    // The further name stands before its copy and the refused one after, so joining must not
    // depend on the copy having been seen first.
    const auto groups = search(std::vector { further } + files + std::vector { refused });
    ASSERT_EQ(groups.size(), 1u);
    std::map<std::string, DuplicateFile> byPath;
    for (const DuplicateFile& file : groups[0].files)
        byPath.emplace(file.path, file);
    ASSERT_EQ(byPath.size(), 2u);
    EXPECT_EQ(byPath.at(at("a/x")).otherNames, std::vector<std::string> { at("b/x-link") });
    // Both links of a/x are known, so all its space comes back. c/x also has two links, but the
    // one in .ssh was refused, so c/x frees nothing and the group's figure below is that of a/x
    // alone.
    EXPECT_EQ(byPath.at(at("a/x")).freedBytes(), byPath.at(at("a/x")).allocatedSize);
    EXPECT_TRUE(byPath.at(at("c/x")).otherNames.empty());
    EXPECT_FALSE(byPath.at(at("c/x")).hasEveryName());
    EXPECT_EQ(groups[0].reclaimableBytes(), byPath.at(at("a/x")).allocatedSize);
}

TEST_F(DuplicateSearch, everyCopyMustBeAllowedByTheSafetyGuard)
{
    struct Case {
        std::vector<std::string> names;
        PathGroups expected;
    };
    const std::string content = contentOf(2000, 3);
    // A refused copy drops out on its own and does not spoil its group: with .ssh/3 gone, a/2 and
    // b/2 still match. In the first case one allowed copy is left, and that is no group.
    const std::vector<Case> cases {
        { { "a/1", ".ssh/1", ".ssh/2" }, {} },
        { { "a/2", ".ssh/3", "b/2" }, groupsAt({ { "a/2", "b/2" } }) },
        { { ".local/share/Trash/files/x", "a/3", "b/3", "c/3" }, groupsAt({ { "a/3", "b/3", "c/3" } }) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathGroups(search(copies(content, c.names))), c.expected) << c.names.front();
        for (const std::string& name : c.names)
            test::removeTree(at(name));
    }
}

// The scan lists every folder and the search reads every copy, whole or sampled, several files at once or
// one group at a time; none of it makes a file or a folder look recently opened.
TEST_F(DuplicateSearch, theScanAndTheSearchLeaveAccessTimesAsTheyWere)
{
    (void)copies(contentOf(3000, 7), { "Documents/a", "Downloads/a" });
    (void)copies(contentOf(3 << 20, 8), { "Documents/b", "Downloads/b", "Downloads/old/b" });
    // The folders are checked along with the files, since listing a folder can touch its access
    // time just as reading does for a file.
    const std::vector<std::string> paths { at("Documents/a"), at("Downloads/a"), at("Documents/b"),
        at("Downloads/b"), at("Downloads/old/b"), at("Documents"), at("Downloads"), at("Downloads/old") };
    // Has to come after the files are written and before the scan. A mount with relatime may leave
    // a recent access time alone, so an unwanted update could go unnoticed if the times were not
    // old to begin with.
    test::makeLookLongUnopened(paths);

    const auto tree = test::scanned(m_home.home());
    ASSERT_TRUE(tree);
    // Two groups prove that the copies really were read. Without that, unchanged access times
    // would mean nothing.
    EXPECT_EQ(search(finder().collectFiles(*tree)).size(), 2u);
    EXPECT_EQ(test::pathsOpenedSince(paths), std::vector<std::string> {});
}

// A copy the system's calls cannot reach for its path's length can join no group; it is named as left out
// when it could have been a copy (another file has its size), and only then.
TEST_F(DuplicateSearch, aCopyWhosePathIsTooLongIsLeftOutAndNamed)
{
    const std::string content = contentOf(3000, 9);
    const auto files = copies(content, { "a/x", "b/x" });
    test::makeFolder(at("deep"));
    const std::string deep = test::makeLongPath(at("deep"), 4428, "x", content) + "/x";
    const std::string lone = test::makeLongPath(at("deep"), 4428, "lone", contentOf(1234, 10)) + "/lone";
    std::vector<DuplicateFile> withDeep = files;
    // These records are filled in by hand, because the files cannot be looked up by their full
    // paths.
    withDeep.push_back({ .path = deep, .size = 3000, .allocatedSize = 4096, .modified = {}, .created = {} });
    withDeep.push_back({ .path = lone, .size = 1234, .allocatedSize = 4096, .modified = {}, .created = {} });

    EXPECT_EQ(pathGroups(search(withDeep)), groupsAt({ { "a/x", "b/x" } }));
    // deep shares its 3000 bytes with two other files and could have been a copy, so it is named.
    // lone is the single file of 1234 bytes, so leaving it out loses nothing and it is not
    // reported.
    EXPECT_EQ(test::pathsOf(DuplicateFinder::leftOutForPathLength(withDeep)), std::vector { deep });
    EXPECT_TRUE(DuplicateFinder::leftOutForPathLength(files).empty());
}

TEST_F(DuplicateSearch, copiesComeNewestFirstAndGroupsMostReclaimableFirst)
{
    auto small = copies(contentOf(1000, 4), { "s/1", "s/2", "s/3", "s/4" });
    auto large = copies(contentOf(9000, 5), { "l/1", "l/2" });
    auto equal = copies(contentOf(5000, 6), { "e/1", "e/2" });
    // Two copies share the newest time, 30. The expected order is s/2, s/4, then s/3 with 20 and
    // s/1 with 10.
    const std::vector<double> smallTimes { 10, 30, 20, 30 };
    for (std::size_t index = 0; index < small.size(); ++index)
        small[index].modified = Date { smallTimes[index] };
    // The allocated sizes are set by hand so that the order of the groups does not hang on the
    // file system. Keeping one copy of each, large frees 100000, small frees 3 * 1000 and equal
    // frees 1 * 3000. The last two tie at 3000, and small is expected ahead of equal.
    for (DuplicateFile& file : large)
        file.allocatedSize = 100000;
    for (DuplicateFile& file : equal)
        file.allocatedSize = 3000;
    for (DuplicateFile& file : small)
        file.allocatedSize = 1000;

    const auto groups = search(small + equal + large);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(test::pathsOf(groups[0].files), (std::vector { at("l/1"), at("l/2") }));
    EXPECT_EQ(groups[0].reclaimableBytes(), 100000u);
    EXPECT_EQ(test::pathsOf(groups[1].files), (std::vector { at("s/2"), at("s/4"), at("s/3"), at("s/1") }));
    EXPECT_EQ(groups[2].size, 5000u);
    EXPECT_EQ(groups[2].hash, test::sha256Of(contentOf(5000, 6)));
}

// Clones are recognised by an identifier that the caller can look up, so the test passes made-up
// ones and needs no files. /c/1 and /c/3 share 7, so the later one leaves. /c/2 has no identifier,
// and the 0 of /c/4 and /c/5 counts as none and not as a match, so these three stay.
TEST(DuplicateFinder, laterClonesOfOneFileLeave)
{
    std::vector<DuplicateFile> files;
    for (const char* path : { "/c/1", "/c/2", "/c/3", "/c/4", "/c/5" })
        files.push_back({ .path = path, .size = 1, .allocatedSize = 1, .modified = {}, .created = {} });
    const std::map<std::string, std::uint64_t> identifiers { { "/c/1", 7 }, { "/c/3", 7 }, { "/c/4", 0 },
        { "/c/5", 0 } };
    const auto lookup = [&](const std::string& path) -> std::optional<std::uint64_t> {
        const auto found = identifiers.find(path);
        return found == identifiers.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(test::pathsOf(DuplicateFinder::dropClones(files, lookup)),
        (std::vector<std::string> { "/c/1", "/c/2", "/c/4", "/c/5" }));
    // The default lookup finds no shared identifier for these made-up paths, so the list comes
    // back unchanged.
    EXPECT_EQ(DuplicateFinder::dropClones(files), files);
}

// Collects the reports of a search; they may come from several threads at once.
class ProgressLog {
public:
    // The handler holds a pointer to this log, so the log must outlive any search that uses it.
    [[nodiscard]] DuplicateProgressHandler handler()
    {
        return [this](const DuplicateProgress& report) {
            std::lock_guard lock(m_mutex);
            m_reports.push_back(report);
        };
    }
    // Returns a copy made under the lock, so the caller can go through it while further reports
    // come in.
    [[nodiscard]] std::vector<DuplicateProgress> reports() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    // Mutable, because reports() is const and still has to lock it.
    mutable std::mutex m_mutex;
    std::vector<DuplicateProgress> m_reports;
};

// The completed counts of one stage's reports, sorted, after checking that each names `total`.
std::vector<std::int64_t> completedCounts(
    const std::vector<DuplicateProgress>& reports, Stage stage, std::int64_t total)
{
    std::vector<std::int64_t> counts;
    for (const DuplicateProgress& report : reports) {
        if (report.stage != stage)
            continue;
        EXPECT_EQ(report.total, total);
        counts.push_back(report.completed);
    }
    // Threads may deliver count 3 before count 2. Sorting removes that difference but still shows
    // a count that is missing or was reported twice.
    std::ranges::sort(counts);
    return counts;
}

// oneTo(4) gives 1, 2, 3, 4, which is what a stage's counts must be if each file was reported
// exactly once.
std::vector<std::int64_t> oneTo(std::int64_t last)
{
    std::vector<std::int64_t> numbers(static_cast<std::size_t>(last));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

TEST_F(DuplicateSearch, progressCountsEveryFileOfEachStepOnce)
{
    // The middle pair differs in the byte at offset 125000 at most. The ends of a 250000-byte file
    // cover 0 to 65535 and 184464 to 249999, so the samples agree and the pair reaches the hashing
    // step before it is told apart.
    const std::string middle = contentOf(250000, 9);
    const auto files = copies(contentOf(300000, 8), { "p/trio1", "p/trio2", "p/trio3" })
        + copies(middle, { "p/middle1" })
        + copies(middle.substr(0, 125000) + "?" + middle.substr(125001), { "p/middle2" })
        + copies(contentOf(1000, 10), { "p/small1" }) + copies(contentOf(1000, 11), { "p/small2" })
        + copies(contentOf(777, 12), { "p/unique" }) + copies("", { "p/empty" });
    ProgressLog log;
    const auto groups = finder().findDuplicates(files, log.handler());
    ASSERT_TRUE(groups);
    EXPECT_EQ(pathGroups(*groups), groupsAt({ { "p/trio1", "p/trio2", "p/trio3" } }));
    EXPECT_EQ(groups->front().hash, test::sha256Of(contentOf(300000, 8)));

    const auto reports = log.reports();
    ASSERT_GE(reports.size(), 2u);
    // Nine files go in. The 777-byte file and the empty one leave at once, so 3 + 2 + 2 = 7 are
    // sampled. The two small files differ in their samples, which leaves 3 + 2 = 5 to hash, and
    // the last report carries that count.
    EXPECT_EQ(reports.front(), (DuplicateProgress { Stage::grouping, 0, 9 }));
    EXPECT_EQ(reports.back(), (DuplicateProgress { Stage::done, 5, 5 }));
    EXPECT_EQ(completedCounts(reports, Stage::sampling, 7), oneTo(7));
    EXPECT_EQ(completedCounts(reports, Stage::hashing, 5), oneTo(5));
    EXPECT_EQ(reports.size(), 2u + 7u + 5u);
    // Reports are stored in the order they arrive, so a sampling report behind the first hashing
    // one would mean that the steps overlap.
    const auto firstHashing = std::ranges::find(reports, Stage::hashing, &DuplicateProgress::stage);
    EXPECT_TRUE(std::none_of(firstHashing, reports.end(),
        [](const DuplicateProgress& report) { return report.stage == Stage::sampling; }));
}

TEST_F(DuplicateSearch, anEmptyInputReportsTheStartAndTheEnd)
{
    ProgressLog log;
    // With nothing to sample or hash there are no reports in between, but the caller still hears
    // the start and the end.
    const auto groups = finder().findDuplicates({}, log.handler());
    ASSERT_TRUE(groups);
    EXPECT_TRUE(groups->empty());
    EXPECT_EQ(
        log.reports(), (std::vector<DuplicateProgress> { { Stage::grouping, 0, 0 }, { Stage::done, 0, 0 } }));
}

TEST_F(DuplicateSearch, cancellationGivesOnlyTheCancellationError)
{
    std::vector<DuplicateFile> files;
    // Six pairs with sizes from 200000 to 200005, so that no two sets share a size. All twelve
    // files pass the sampling step and have to be hashed.
    for (int set = 0; set < 6; ++set)
        files = files
            + copies(contentOf(200000 + set, set),
                { "s" + std::to_string(set) + "a", "s" + std::to_string(set) + "b" });
    struct Case {
        const char* name;
        std::optional<Stage> stopAt; // nothing: before the search starts
    };
    for (const Case& c :
        { Case { "before the start", std::nullopt }, Case { "while sampling", Stage::sampling },
            Case { "while hashing", Stage::hashing }, Case { "at the end", Stage::done } }) {
        std::stop_source stop;
        if (!c.stopAt)
            stop.request_stop();
        // Atomic, since the handler may be running on several threads at once.
        std::atomic<int> hashingReports = 0;
        const auto result = finder().findDuplicates(
            files,
            [&](const DuplicateProgress& report) {
                hashingReports += report.stage == Stage::hashing ? 1 : 0;
                // An empty stopAt equals no stage, so the case that stops before the start does
                // nothing here.
                if (report.stage == c.stopAt)
                    stop.request_stop();
            },
            stop.get_token());
        // Holds for the stop at the done report too: the groups found by then are not handed out,
        // and the caller gets the error alone.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().code, ErrorCode::cancelled) << c.name;
        if (c.stopAt == Stage::sampling) {
            EXPECT_EQ(hashingReports, 0) << c.name;
        }
        if (c.stopAt == Stage::hashing) {
            // A full hashing step would report 12 times, so fewer reports show that the remaining
            // files were given up.
            EXPECT_LT(hashingReports, 12) << c.name;
        }
    }
}

// The largest number of files inside `folder` open at once during each step of a search, read from the
// kernel's open and close events: the sampling step opens each of the `count` files once before the
// hashing step opens any.
std::pair<int, int> mostOpenAtOnce(
    const std::string& folder, std::size_t count, const std::function<void()>& search)
{
    // The watch has to be in place before the search runs. The kernel queues the events meanwhile,
    // and they are read afterwards in one go. IN_NONBLOCK makes that read return an error instead
    // of waiting when no event came.
    const int events = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    EXPECT_GE(events, 0);
    EXPECT_GE(::inotify_add_watch(events, folder.c_str(), IN_OPEN | IN_CLOSE), 0);
    search();
    std::vector<char> buffer(1 << 20);
    const ssize_t length = ::read(events, buffer.data(), buffer.size());
    ::close(events);
    EXPECT_GT(length, 0);
    int open = 0;
    std::size_t opened = 0;
    std::pair<int, int> most { 0, 0 };
    for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
        // Each record is a fixed header followed by len bytes of name, so the step to the next one
        // must include both.
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        // An overflow means that events were lost, and then neither count could be relied on.
        EXPECT_FALSE(event->mask & IN_Q_OVERFLOW);
        if (event->len == 0)
            continue; // the folder itself
        // Opens and closes are all that is watched, so an event with a file name that is not an
        // open is a close.
        open += (event->mask & IN_OPEN) ? 1 : -1;
        opened += (event->mask & IN_OPEN) ? 1 : 0;
        // The first count opens belong to sampling and the rest to hashing. With count 2, opens 1
        // and 2 go to the first figure and opens 3 and 4 to the second. opened is raised
        // beforehand, so the first hashing open already falls on the right side.
        int& stepMost = opened <= count ? most.first : most.second;
        stepMost = std::max(stepMost, open);
    }
    // One open per file and step. Any other total would put the border between the two steps in
    // the wrong place.
    EXPECT_EQ(opened, 2 * count);
    return most;
}

TEST_F(DuplicateSearch, atMostEightSamplesAndFourWholeFilesAreOpenAtOnce)
{
    // Sets that are read file by file in one step and group by group in the other (too many samples to
    // hold, or files too long to hold whole), and many small sets read group by group in both.
    struct Set {
        std::size_t size;
        int copies;
    };
    // All the sizes are above 131072 bytes, so no file is finished by its sample and each has to
    // be opened again for hashing.
    std::vector<Set> sets { { 2 << 20, 24 }, { 131073, 40 } };
    // Sizes 140000 to 140015 give sixteen pairs that cannot mix, for 24 + 40 + 32 = 96 files in
    // all.
    for (std::size_t pair = 0; pair < 16; ++pair)
        sets.push_back({ 140000 + pair, 2 });
    std::vector<DuplicateFile> files;
    std::size_t seed = 13;
    for (const Set& set : sets) {
        std::vector<std::string> names;
        // Numbers the files across the sets, 0 to 23 for the first and 24 to 63 for the second, so
        // no set overwrites another. They all lie directly in one folder because an inotify watch
        // does not reach into subfolders.
        for (int copy = 0; copy < set.copies; ++copy)
            names.push_back("many/" + std::to_string(files.size() + names.size()));
        files = files + copies(contentOf(set.size, seed++), names);
    }
    std::vector<DuplicateGroup> found;
    // The files are already written, so the watch sees just the search. The groups come out
    // through the captured variable, as the return value holds the two figures.
    const auto [sampling, hashing] = mostOpenAtOnce(at("many"), files.size(), [&] { found = search(files); });
    EXPECT_EQ(found.size(), sets.size());
    // The group sizes must add up to the number of files, which shows that the limit on open files
    // made no copy drop out.
    EXPECT_EQ(std::accumulate(found.begin(), found.end(), std::size_t { 0 },
                  [](std::size_t count, const DuplicateGroup& group) { return count + group.files.size(); }),
        files.size());
    // The lower bounds show that both steps were seen at all. How many files really overlap
    // depends on timing, so nothing more than 1 is asked for.
    EXPECT_GE(sampling, 1);
    EXPECT_LE(sampling, 8);
    EXPECT_GE(hashing, 1);
    EXPECT_LE(hashing, 4);
}

} // namespace
} // namespace spacehound
