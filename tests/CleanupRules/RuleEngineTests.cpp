/*
 * Runs RuleEngine on temporary home folders holding files of known size and age, and checks the
 * candidates, notes and totals that come out. It starts with a whole fixture home under seven
 * rules, then takes the limits of a single candidate, the claims between rules, and the
 * large-file, project, simulator and backup cases one by one. File times are set relative to one
 * reference time that the engine also receives, so ages do not depend on how long a test runs.
 * Times must be set after the contents are written, because writing renews them.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <unicode/locid.h>

#include "CleanupRules/RuleEngine.hpp"
#include "FakeTool.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using test::TemporaryFolder;
using test::TemporaryHome;

constexpr std::int64_t day = 86'400;
// Compared word for word with the engine's note, so a change of wording there has to be made here
// too.
constexpr std::string_view blockedNote = "Needs Full Disk Access to check everything";

// The reference time of the analyses: a whole second, so that ages computed from file times set relative
// to it come out exact.
Date referenceNow()
{
    return Date { std::floor(Date::now().secondsSince1970) };
}

// Without `accessed` both times are the same, so a rule sees one age whether it goes by
// modification or by last activity. A failed ASSERT leaves only this helper; the calling test goes
// on.
void setTimes(
    const std::string& path, std::int64_t modified, std::optional<std::int64_t> accessed = std::nullopt)
{
    // utimensat takes the access time first and the modification time second. A link gets the
    // times itself, not its target.
    const timespec times[2] = { { accessed.value_or(modified), 0 }, { modified, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A file of `bytes` bytes of data, so that its allocated size is real.
void writeSized(const std::string& path, std::size_t bytes)
{
    test::makeFolder(Paths::parent(path));
    test::writeFile(path, std::string(bytes, 'x'));
}

// What a file occupies depends on the file system, so tests measure it and do not assume it:
// 10,000 bytes in blocks of 4,096 take 12,288, which is 24 units of 512. st_blocks counts in those
// units whatever the block size is, and lstat measures a link and not its target.
std::uint64_t allocatedSize(const std::string& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return static_cast<std::uint64_t>(status.st_blocks) * 512;
}

// Gives null both when the session cannot be created and when the scan fails; callers have to
// check before they use the tree.
std::shared_ptr<const ScanTree> scan(const std::string& root)
{
    auto session = ScanSession::create(ScanOptions(root));
    if (!session)
        return nullptr;
    auto tree = (*session)->run();
    return tree ? *tree : nullptr;
}

// Limits, exclusions, flags and category keep the defaults of CleanupRule, so a test states just
// what it is about. `id` is copied, not moved, because the title needs it afterwards.
CleanupRule makeRule(std::string id, CleanupRule::Matcher matcher = CleanupRule::Matcher::glob,
    std::vector<std::string> patterns = {})
{
    CleanupRule rule;
    rule.id = id;
    rule.title = "Rule " + id;
    rule.explanation = "Test rule";
    rule.matcher = matcher;
    rule.patterns = std::move(patterns);
    return rule;
}

// The app path lies outside all fixture folders, so what the guard refuses in these tests comes
// from its own rules or from `userProtected`.
SafetyGuard guardFor(const std::string& home, const std::vector<std::string>& userProtected = {})
{
    return SafetyGuard(home, "/nonexistent/Spacehound.app", std::nullopt, userProtected);
}

// The paths of a result's candidates, relative to `home`.
std::vector<std::string> candidatePaths(const RuleResult& result, const std::string& home)
{
    // The prefix is cut off by length without being compared, so every candidate must lie below
    // `home`; for `home` itself substr would throw. The order is kept because some tests check it.
    std::vector<std::string> paths;
    for (const CleanupCandidate& candidate : result.candidates)
        paths.push_back(candidate.path.substr(home.size() + 1));
    return paths;
}

// ---------------------------------------------------------------------------------------------------------
// The fixture home: caches, logs, downloads, an installer, projects, a large old file, an unreadable cache
// folder and a link out of the cache folder. The analysis runs in a child that cannot read the unreadable
// folder (it drops root when it has it) and writes what it found to a file the test reads back.

std::vector<CleanupRule> fixtureBook()
{
    CleanupRule pip = makeRule("pip-cache", CleanupRule::Matcher::glob, { "~/.cache/pip" });
    pip.category = ReclaimCategory::developer;
    pip.preselected = true;
    CleanupRule projects = makeRule("project-artifacts", CleanupRule::Matcher::projectArtifacts);
    projects.category = ReclaimCategory::developer;
    projects.roots = { "~" };
    // A folder with one of these names counts only with a marker: node_modules needs a
    // package.json, __pycache__ a Python file.
    projects.artifacts = { { "node_modules", { "package.json" } }, { "__pycache__", { "*.py" } } };
    // The flag does not decide here. The engine gives this rule the stale days from the settings,
    // 30 by default, and a project idle that long has its artifacts preselected all the same.
    projects.preselected = false;
    CleanupRule caches = makeRule("app-caches", CleanupRule::Matcher::glob, { "~/.cache/*" });
    caches.exclude = { "keep*" };
    CleanupRule logs = makeRule("app-logs", CleanupRule::Matcher::glob, { "~/.local/share/xorg/*.log" });
    logs.category = ReclaimCategory::logs;
    // Of the two logs in the fixture, the one 10 days old reaches this age and the one a day old
    // does not.
    logs.preselectOlderThanDays = 7;
    logs.preselected = true; // not consulted: the age decides
    CleanupRule installers
        = makeRule("downloaded-installers", CleanupRule::Matcher::glob, { "~/Downloads/*.deb" });
    installers.category = ReclaimCategory::oldDownloads;
    installers.minAgeDays = 90;
    // Has no age of its own: the engine fills in oldDownloadsDays for this id, 90 by default. That
    // keeps old.pdf at 100 days and drops recent.pdf at one day.
    CleanupRule downloads = makeRule("old-downloads", CleanupRule::Matcher::glob, { "~/Downloads/*" });
    downloads.category = ReclaimCategory::oldDownloads;
    // Size and age limits come from the settings as well, by way of the id.
    CleanupRule large = makeRule("large-old-files", CleanupRule::Matcher::largeOldFiles);
    large.category = ReclaimCategory::oldDownloads;
    large.ageBasis = CleanupRule::AgeBasis::modified;
    return { pip, projects, caches, logs, installers, downloads, large };
}

// Builds the whole tree in its constructor and afterwards holds just the paths. The folder itself
// belongs to the `temporary` passed in, which has to live as long as the files are needed.
class FixtureHome {
public:
    explicit FixtureHome(const TemporaryHome& temporary, std::int64_t now)
        : home(temporary.home())
        , outside(temporary.root() / "outside-folder-that-a-cache-link-points-to")
    {
        // 100 days is past the 90-day limits of the two download rules but short of the 365 days
        // for large files.
        const std::int64_t old = now - 100 * day;
        writeSized(home + "/.cache/pip/http/wheel-1", 20'000);
        writeSized(home + "/.cache/thumbnails/large/a.png", 9'000);
        writeSized(home + "/.cache/keep-me/data", 5'000);
        // The data goes in before the folder loses its permissions; afterwards an unprivileged
        // user could not create it. This folder is the reason for the note expected from
        // "app-caches".
        writeSized(home + "/.cache/locked/data", 5'000);
        ::chmod((home + "/.cache/locked").c_str(), 0);
        // Behind the link: an old large file and a project, which no rule may reach through it.
        writeSized(outside + "/big-outside.bin", 1'200'000);
        setTimes(outside + "/big-outside.bin", now - 400 * day);
        writeSized(outside + "/web/node_modules/left-pad/index.js", 12'000);
        test::writeFile(outside + "/web/package.json", "{}");
        test::makeSymlink(outside, home + "/.cache/outside-link");
        writeSized(home + "/.local/share/xorg/Xorg.0.log", 3'000);
        setTimes(home + "/.local/share/xorg/Xorg.0.log", now - 10 * day);
        writeSized(home + "/.local/share/xorg/Xorg.1.log", 3'000);
        setTimes(home + "/.local/share/xorg/Xorg.1.log", now - 1 * day);

        writeSized(home + "/Downloads/old.pdf", 40'000);
        setTimes(home + "/Downloads/old.pdf", old);
        writeSized(home + "/Downloads/recent.pdf", 40'000);
        setTimes(home + "/Downloads/recent.pdf", now - 1 * day);
        writeSized(home + "/Downloads/setup.deb", 60'000);
        setTimes(home + "/Downloads/setup.deb", old);
        // Wanted by two rules: its node_modules by the project rule, the folder as a whole by
        // "old-downloads". It gives the totals a candidate inside another one to deal with.
        project("Downloads/oldproject", old);

        // 60 days idle is past the 30 stale days, while the project after it was active at the
        // reference time itself.
        project("Projects/stale", now - 60 * day);
        project("Projects/fresh", now);
        // These files keep the time of their creation, so the artifact is found but its project is
        // too busy to be preselected.
        writeSized(home + "/Projects/py/pkg/__pycache__/mod.cpython-311.pyc", 7'000);
        writeSized(home + "/Projects/py/pkg/mod.py", 100);
        test::writeFile(home + "/Projects/py/pyproject.toml", "");

        // Passes both limits for large files: 1.2 million bytes against the 1,000,000 the test
        // sets, and 400 days against 365.
        writeSized(home + "/Videos/big.mkv", 1'200'000);
        setTimes(home + "/Videos/big.mkv", now - 400 * day);
    }

    // A project with a package.json and a node_modules folder, every entry last changed at `modified`.
    void project(const std::string& relative, std::int64_t modified)
    {
        const std::string folder = home + "/" + relative;
        writeSized(folder + "/node_modules/left-pad/index.js", 12'000);
        test::writeFile(folder + "/package.json", "{}");
        // Both files exist by now, which matters because creating an entry renews the time of the
        // folder it goes into. Setting times does not touch the parent, so the order of this list
        // is free. The empty entry is the project folder itself.
        for (const char* entry : { "/node_modules/left-pad/index.js", "/node_modules/left-pad",
                 "/node_modules", "/package.json", "" })
            setTimes(folder + entry, modified);
    }

    std::string home;
    std::string outside;
};

// The report in a form that can be compared as a whole. The sets in `candidates` ignore order and
// would swallow a path listed twice under one rule, which is why `paths` keeps every occurrence.
struct Found {
    std::map<std::string, std::set<std::pair<std::string, bool>>> candidates; // rule → (path, preselected)
    std::map<std::string, std::string> notes;
    std::vector<std::string> paths; // every candidate, in order
    std::vector<std::pair<std::string, std::uint64_t>> counted; // path, allocated; not report-only
    std::map<std::string, std::uint64_t> bytes; // path → allocated
    std::uint64_t totalByCategories = 0;
};

// What the child writes: one line per candidate, per note and the sum of the category totals.
std::string describe(const CleanupAnalysis& analysis, const std::string& home)
{
    // Fields are separated by tabs and records by line ends, so fixture paths, ids and notes must
    // contain neither. readBack() relies on the number and order of the fields.
    std::ostringstream out;
    for (const RuleResult& result : analysis.results) {
        for (const CleanupCandidate& candidate : result.candidates) {
            // A path outside the home is written in full, so a candidate reached through the link
            // would show up as a clear mismatch.
            const std::string path = Paths::isDescendant(candidate.path, home)
                ? candidate.path.substr(home.size() + 1)
                : candidate.path;
            out << "candidate\t" << result.rule.id << '\t' << path << '\t' << candidate.preselected << '\t'
                << candidate.reportOnly << '\t' << candidate.stats.allocatedSize << '\n';
        }
        if (result.note)
            out << "note\t" << result.rule.id << '\t' << *result.note << '\n';
    }
    // Written even when it is 0, so a finished report has at least this line.
    std::uint64_t total = 0;
    for (const auto& [category, bytes] : analysis.totalsByCategory())
        total += bytes;
    out << "total\t" << total << '\n';
    return out.str();
}

Found readBack(const std::string& text)
{
    Found found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // For example "candidate, pip-cache, .cache/pip, 1, 0, 24576", with tabs between the
        // fields, is a preselected candidate of 24,576 bytes that is not report-only.
        if (fields[0] == "candidate") {
            found.candidates[fields[1]].insert({ fields[2], fields[3] == "1" });
            found.paths.push_back(fields[2]);
            found.bytes[fields[2]] = std::stoull(fields[5]);
            // Report-only items are left out because the category totals, which this list is
            // checked against, do not include them.
            if (fields[4] == "0")
                found.counted.emplace_back(fields[2], std::stoull(fields[5]));
        } else if (fields[0] == "note") {
            found.notes[fields[1]] = fields[2];
        } else {
            // Any other tag is taken for the total, so a new kind of line in describe() needs a
            // branch of its own before this one.
            found.totalByCategories = std::stoull(fields[1]);
        }
    }
    return found;
}

TEST(RuleEngineAnalysis, AFixtureHomeGivesTheExpectedCandidatesPerRule)
{
    TemporaryHome temporary;
    ::chmod(temporary.root().path().c_str(), 0755);
    const Date now = referenceNow();
    const FixtureHome fixture(temporary, static_cast<std::int64_t>(now.secondsSince1970));
    // The child may run as another user, who must be able to write the report here. The root of
    // the temporary home is opened for the same reason, so that the fixture can be reached at all.
    test::makeFolder(temporary.root() / "out");
    ::chmod((temporary.root() / "out").c_str(), 0777);
    const std::string reportPath = temporary.root() / "out/analysis";

    RuleSettings settings;
    // Down from 500,000,000, so that a file of 1.2 million bytes is large enough. The other files
    // in the home have at most 60,000 bytes and stay far below.
    settings.largeFileMinimumBytes = 1'000'000;
    // The scan runs in the child too, so that it and the analysis both meet the locked folder
    // without root rights. When privileges cannot be dropped, the child keeps those of the current
    // user. Exit status 2 means there was no scan tree.
    const int status = test::runInChild(
        [&] {
            const auto tree = scan(fixture.home);
            if (!tree)
                return 2;
            const RuleEngine engine(fixtureBook(), settings, guardFor(fixture.home), fixture.home, now);
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the child exits.
            std::ofstream(reportPath) << describe(engine.analyze(tree.get()), fixture.home);
            return 0;
        },
        test::canDropPrivileges());
    ASSERT_EQ(status, 0);
    const Found found = readBack(test::readFile(reportPath));

    using Expected = std::set<std::pair<std::string, bool>>;
    // What else lies in the cache folder is missing for a reason: "pip" belongs to the earlier
    // rule, "keep-me" is excluded, and "locked" leads to the note instead.
    Expected caches { { ".cache/thumbnails", false } };
    // The link is suggested for its own few bytes when it has any, never for what it points to.
    const std::uint64_t linkBytes = allocatedSize(fixture.home + "/.cache/outside-link");
    // Some file systems keep a short link target in the inode, and the link then occupies no
    // blocks. An item without any size is not suggested, so the expectation follows what was
    // measured.
    if (linkBytes > 0)
        caches.insert({ ".cache/outside-link", false });
    // "setup.deb" appears under the installers alone, as they come before "old-downloads".
    // "Downloads/oldproject" is still there although its node_modules is taken: a claim covers a
    // path and what lies in it, not the folder around it.
    const std::map<std::string, Expected> expected {
        { "pip-cache", { { ".cache/pip", true } } },
        { "project-artifacts",
            { { "Projects/stale/node_modules", true }, { "Projects/fresh/node_modules", false },
                { "Projects/py/pkg/__pycache__", false }, { "Downloads/oldproject/node_modules", true } } },
        { "app-caches", caches },
        { "app-logs",
            { { ".local/share/xorg/Xorg.0.log", true }, { ".local/share/xorg/Xorg.1.log", false } } },
        { "downloaded-installers", { { "Downloads/setup.deb", false } } },
        { "old-downloads", { { "Downloads/old.pdf", false }, { "Downloads/oldproject", false } } },
        { "large-old-files", { { "Videos/big.mkv", false } } },
    };
    EXPECT_EQ(found.candidates, expected);
    // Just one rule reports the locked folder, although the root "~" of the project rule covers it
    // as well.
    EXPECT_EQ(
        found.notes, (std::map<std::string, std::string> { { "app-caches", std::string(blockedNote) } }));
    if (linkBytes > 0) {
        EXPECT_EQ(found.bytes.at(".cache/outside-link"), linkBytes);
    }

    // No path is suggested twice, and the totals count a folder's bytes once even where a candidate lies
    // inside another one (old-downloads keeps the folder whose node_modules an earlier rule took).
    EXPECT_EQ(std::set<std::string>(found.paths.begin(), found.paths.end()).size(), found.paths.size());
    // Adds up the candidates that lie in no other counted one. Downloads/oldproject/node_modules
    // adds 0, because its bytes are already part of Downloads/oldproject.
    std::uint64_t outermost = 0;
    for (const auto& [path, bytes] : found.counted) {
        const bool inside = std::any_of(found.counted.begin(), found.counted.end(),
            [&](const auto& other) { return Paths::isDescendant(path, other.first); });
        outermost += inside ? 0 : bytes;
    }
    EXPECT_EQ(found.totalByCategories, outermost);
    // Shows that the fixture really holds a nested candidate. Without one, the plain sum would
    // equal the outermost sum and the check above would prove nothing.
    EXPECT_LT(found.totalByCategories, [&] {
        std::uint64_t all = 0;
        for (const auto& entry : found.counted)
            all += entry.second;
        return all;
    }());
}

// ---------------------------------------------------------------------------------------------------------
// Boundaries of one candidate.

class OneCandidate : public testing::Test {
protected:
    // `file` already has its value here, since member initializers run before the constructor
    // body.
    OneCandidate() { writeSized(file, 10'000); }

    // Calls the engine's step for a single candidate directly, with no matcher and no claims
    // involved. The guard is built anew for each call.
    std::optional<CleanupCandidate> make(const CleanupRule& rule, const RuleEngine::RawCandidate& raw) const
    {
        return RuleEngine::makeCandidate(rule, guardFor(home.path()), raw, now);
    }
    std::optional<CleanupCandidate> make(const CleanupRule& rule) const
    {
        return make(rule, { file, "a detail", {} });
    }

    // The order of these members matters: `file` is made from `home`, and `nowSeconds` from `now`.
    TemporaryFolder home;
    std::string file = home / "item.bin";
    Date now = referenceNow();
    std::int64_t nowSeconds = static_cast<std::int64_t>(now.secondsSince1970);
};

TEST_F(OneCandidate, SizeAndAgeLimitsKeepTheBoundary)
{
    // The limit applies to the allocated size and not to the 10,000 bytes of data, so the boundary
    // has to be taken from the file system.
    const std::uint64_t allocated = allocatedSize(file);
    setTimes(file, nowSeconds - 30 * day);
    struct Case {
        const char* name;
        std::optional<std::uint64_t> minSize;
        std::optional<std::int64_t> minAge;
        std::int64_t modifiedAgo;
        bool kept;
    };
    // Both limits are inclusive. The age is not rounded to days: 30 days less one second is too
    // young. A file from 10 seconds after the reference time has a negative age and fails even a
    // minimum of 0 days, yet it passes when the rule sets no minimum.
    const Case cases[] = {
        { "size exactly the minimum", allocated, std::nullopt, 0, true },
        { "one byte below the minimum", allocated + 1, std::nullopt, 0, false },
        { "exactly the minimum age", std::nullopt, 30, 30 * day, true },
        { "a second younger", std::nullopt, 30, 30 * day - 1, false },
        { "modified after the reference time", std::nullopt, 0, -10, false },
        { "no limits", std::nullopt, std::nullopt, -10, true },
    };
    for (const Case& entry : cases) {
        setTimes(file, nowSeconds - entry.modifiedAgo);
        CleanupRule rule = makeRule("r");
        rule.minSizeBytes = entry.minSize;
        rule.minAgeDays = entry.minAge;
        const auto candidate = make(rule);
        EXPECT_EQ(candidate.has_value(), entry.kept) << entry.name;
        if (candidate) {
            EXPECT_EQ(candidate->stats.allocatedSize, allocated);
            EXPECT_EQ(candidate->detail, "a detail");
            EXPECT_EQ(candidate->ruleID, "r");
        }
    }
}

TEST_F(OneCandidate, PreselectionByAgeProjectAndReportOnly)
{
    // The stale limit in this test is 30 days, so these two projects lie on it and one day short
    // of it.
    const ProjectInfo idle { home.path(), "p", Date { now.secondsSince1970 - 30 * day } };
    const ProjectInfo busy { home.path(), "p", Date { now.secondsSince1970 - 29 * day } };
    struct Case {
        const char* name;
        std::int64_t modifiedAgo;
        std::optional<std::int64_t> olderThan;
        bool preselected;
        std::optional<ProjectInfo> project;
        bool reportOnly;
        bool expected;
    };
    // The cases fix which condition wins. Report-only rules out preselection altogether; next a
    // project's idle time decides, then the age of the item, and the rule's own flag counts when
    // neither of those applies. The busy project shows it: the item is 100 days old and the flag
    // is set, but 29 idle days keep it unselected.
    const Case cases[] = {
        { "exactly the preselection age", 7 * day, 7, false, std::nullopt, false, true },
        { "a second younger", 7 * day - 1, 7, true, std::nullopt, false, false },
        { "the rule's flag without an age", 0, std::nullopt, true, std::nullopt, false, true },
        { "project idle exactly the stale days", 0, std::nullopt, false, idle, false, true },
        { "project idle a day less", 100 * day, 7, true, busy, false, false },
        { "report-only never", 100 * day, 7, true, idle, true, false },
    };
    for (const Case& entry : cases) {
        setTimes(file, nowSeconds - entry.modifiedAgo);
        CleanupRule rule = makeRule("r");
        rule.preselectOlderThanDays = entry.olderThan;
        rule.preselected = entry.preselected;
        rule.staleAfterDays = 30;
        rule.reportOnly = entry.reportOnly;
        const auto candidate = make(rule, { file, std::nullopt, entry.project });
        ASSERT_TRUE(candidate) << entry.name;
        EXPECT_EQ(candidate->preselected, entry.expected) << entry.name;
        EXPECT_EQ(candidate->reportOnly, entry.reportOnly) << entry.name;
        EXPECT_EQ(candidate->project, entry.project) << entry.name;
    }
}

TEST_F(OneCandidate, ReportOnlyKeepsRefusedAndEmptyItems)
{
    // Two items an ordinary rule drops for different reasons: one has no size, the other lies in a
    // folder the guard refuses.
    const std::string empty = home / "empty.txt";
    test::writeFile(empty, "");
    test::makeFolder(home / ".ssh");
    const std::string secret = home / ".ssh/id_ed25519";
    writeSized(secret, 100);
    CleanupRule rule = makeRule("r");
    rule.preselected = true;
    for (const std::string& path : { empty, secret })
        EXPECT_FALSE(make(rule, { path, {}, {} })) << path;
    // Report-only lifts both refusals, but the items stay unselected although the rule's flag is
    // set.
    rule.reportOnly = true;
    for (const std::string& path : { empty, secret }) {
        const auto candidate = make(rule, { path, {}, {} });
        ASSERT_TRUE(candidate) << path;
        EXPECT_FALSE(candidate->preselected);
    }
    // A vanished item is dropped whatever the rule says.
    EXPECT_FALSE(make(rule, { home / "gone", {}, {} }));
}

// ---------------------------------------------------------------------------------------------------------
// The run: claims, order, notes, cancellation.

TEST(RuleEngineRun, OnlyBuiltCandidatesClaimTheirPlace)
{
    TemporaryFolder home;
    const Date now = referenceNow();
    writeSized(home / "cache/a/data", 30'000);
    // Both the file and the folder around it are set back two days, after the last write into the
    // folder, so that "cache/a" passes the minimum of one day. "young" keeps its fresh times.
    for (const char* entry : { "cache/a/data", "cache/a" })
        setTimes(home / entry, static_cast<std::int64_t>(now.secondsSince1970) - 2 * day);
    writeSized(home / "cache/b", 10'000);
    writeSized(home / "cache/c/data", 20'000);
    writeSized(home / "young/data", 5'000);
    writeSized(home / "protected/data", 5'000);

    CleanupRule first
        = makeRule("first", CleanupRule::Matcher::glob, { "~/cache/a", "~/young", "~/protected" });
    first.minAgeDays = 1; // "young" is too young here
    CleanupRule second = makeRule("second", CleanupRule::Matcher::glob,
        { "~/cache/a", "~/cache/a/data", "~/cache", "~/cache/*", "~/young", "~/protected", "~/missing/*" });
    second.reportOnly = true; // so the guard, which refused "protected" to the first rule, is not asked
    const RuleEngine engine(
        { first, second }, RuleSettings {}, guardFor(home.path(), { home / "protected" }), home.path(), now);
    std::vector<std::string> titles;
    const CleanupAnalysis analysis
        = engine.analyze(nullptr, [&](const std::string& title) { titles.push_back(title); });

    EXPECT_EQ(titles, (std::vector<std::string> { "Rule first", "Rule second" }));
    EXPECT_EQ(analysis.date, now);
    ASSERT_EQ(analysis.results.size(), 2U);
    // The other two patterns gave no candidate, one for its age and one because of the guard, so
    // both paths remain free for the second rule.
    EXPECT_EQ(candidatePaths(analysis.results[0], home.path()), std::vector<std::string> { "cache/a" });
    // "cache/a" and what lies in it are taken; "cache", which holds it, is not. Largest first, equal sizes
    // in the order found.
    EXPECT_EQ(candidatePaths(analysis.results[1], home.path()),
        (std::vector<std::string> { "cache", "cache/c", "cache/b", "young", "protected" }));
    EXPECT_FALSE(analysis.results[1].note); // a missing folder is no reason for a note
}

TEST(RuleEngineRun, GlobRulesPassOverHiddenSystemFilesAndExcludedNames)
{
    TemporaryFolder home;
    for (const char* name : { ".DS_Store", ".localized", "keep.log", "take.log", ".hidden.log" })
        writeSized(home / "logs/" + name, 100);
    // "*" does not match a leading dot, so the second pattern is needed to reach hidden names. It
    // also matches .DS_Store and .localized, which the engine passes over without any exclusion in
    // the rule.
    CleanupRule rule = makeRule("logs", CleanupRule::Matcher::glob, { "~/logs/*", "~/logs/.*" });
    rule.exclude = { "keep*", "*.tmp" };
    const RuleEngine engine({ rule }, RuleSettings {}, guardFor(home.path()), home.path(), referenceNow());
    const CleanupAnalysis analysis = engine.analyze(nullptr);
    ASSERT_EQ(analysis.results.size(), 1U);
    std::vector<std::string> paths = candidatePaths(analysis.results[0], home.path());
    // The files are equally large and would come in the order found; sorting keeps the test
    // independent of that.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string> { "logs/.hidden.log", "logs/take.log" }));
}

TEST(RuleEngineRun, SettingsGovernTheirRulesAndEmptyOrCancelledRunsGiveNoResults)
{
    TemporaryFolder home;
    // Five different small numbers, so a setting that ends up in the wrong rule or field is
    // noticed.
    RuleSettings settings;
    settings.oldDownloadsDays = 5;
    settings.projectStaleDays = 6;
    settings.archivesAgeDays = 7;
    settings.largeFileMinimumBytes = 8;
    settings.largeFileAgeDays = 9;
    CleanupRule downloads = makeRule("old-downloads");
    // The settings win over a limit written in the book: 90 becomes 5.
    downloads.minAgeDays = 90;
    CleanupRule large = makeRule("large-old-files", CleanupRule::Matcher::largeOldFiles);
    // Its id belongs to no setting, so this rule must come through unchanged, which is checked
    // below by comparing it as a whole.
    CleanupRule other = makeRule("other-rule");
    other.minAgeDays = 3;
    const std::vector<CleanupRule> book { downloads,
        makeRule("project-artifacts", CleanupRule::Matcher::projectArtifacts), makeRule("xcode-archives"),
        large, other };
    const RuleEngine engine(book, settings, guardFor(home.path()), home.path(), referenceNow());
    EXPECT_EQ(engine.rules()[0].minAgeDays, 5);
    EXPECT_EQ(engine.rules()[1].staleAfterDays, 6);
    EXPECT_EQ(engine.rules()[2].minAgeDays, 7);
    EXPECT_EQ(engine.rules()[3].minSizeBytes, 8U);
    EXPECT_EQ(engine.rules()[3].minAgeDays, 9);
    EXPECT_EQ(engine.rules()[4], other);

    const CleanupAnalysis whole = engine.analyze(nullptr);
    ASSERT_EQ(whole.results.size(), 5U);
    // Large files are looked for in the scan tree alone. Without a tree the rule still has its
    // result, with a note that says why it is empty.
    EXPECT_EQ(whole.results[3].note, "Scan a folder to find large old files");
    // A result carries the rule with the settings applied, not the one passed in.
    EXPECT_EQ(whole.results[3].rule, engine.rules()[3]);

    // The stop is requested before the run begins, so not even the first rule may report progress.
    std::stop_source stop;
    stop.request_stop();
    int progressCalls = 0;
    const CleanupAnalysis cancelled = engine.analyze(
        nullptr, [&](const std::string&) { ++progressCalls; }, stop.get_token());
    EXPECT_TRUE(cancelled.results.empty());
    EXPECT_EQ(progressCalls, 0);

    // The date is the reference time passed in, not the time of the run, and it is set even when
    // there are no rules.
    const CleanupAnalysis empty
        = RuleEngine({}, settings, guardFor(home.path()), home.path(), Date { 1'000 }).analyze(nullptr);
    EXPECT_TRUE(empty.results.empty());
    EXPECT_EQ(empty.date, Date { 1'000 });
    EXPECT_GE(empty.duration, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Large old files, from the scan tree only.

TEST(RuleEngineLargeOldFiles, KeepsOldBigFilesOutsideLibrariesAndHiddenPlaces)
{
    TemporaryFolder folder;
    const std::string home = folder / "home";
    const Date now = referenceNow();
    const std::int64_t old = static_cast<std::int64_t>(now.secondsSince1970) - 400 * day;
    // Apart from the first, each place fails one condition: opened recently, below a Library
    // folder at the top or deeper down, in a hidden folder, a hidden file, inside an app package,
    // or too small.
    const std::vector<std::string> places { "Movies/kept.mov", "Movies/recently-opened.mov",
        "Library/in-library.mov", "Other/Library/in-other-library.mov", ".hidden/in-hidden.mov",
        "Movies/.dotted.mov", "Movies/Player.app/Contents/in-package.mov", "Movies/small.mov" };
    for (const std::string& place : places) {
        writeSized(home + "/" + place, place == "Movies/small.mov" ? 100'000 : 200'000);
        // The recently opened file is still 400 days old by modification, but its access time is
        // one day ago. The rule keeps the default age basis, last activity, so that access makes
        // it too young.
        setTimes(home + "/" + place, old, place == "Movies/recently-opened.mov" ? old + 399 * day : old);
    }
    // A second name for the same file, with the same size and times. It would pass every limit,
    // but the data may be suggested just once.
    test::makeHardLink(home + "/Movies/kept.mov", home + "/Movies/second-link.mov");

    CleanupRule rule = makeRule("large-old-files", CleanupRule::Matcher::largeOldFiles);
    RuleSettings settings;
    settings.largeFileMinimumBytes = allocatedSize(home + "/Movies/kept.mov"); // exactly the minimum is kept
    settings.largeFileAgeDays = 365;
    const auto tree = scan(home);
    ASSERT_TRUE(tree);
    const RuleEngine engine({ rule }, settings, guardFor(home), home, now);
    const CleanupAnalysis analysis = engine.analyze(tree.get());
    ASSERT_EQ(analysis.results.size(), 1U);
    // Either link may be met first; only one of the two is a file of its own in the tree.
    const std::vector<std::string> found = candidatePaths(analysis.results[0], home);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_TRUE(found[0] == "Movies/kept.mov" || found[0] == "Movies/second-link.mov") << found[0];
    EXPECT_FALSE(analysis.results[0].note);
}

// ---------------------------------------------------------------------------------------------------------
// Project artifacts use the tree when it covers a root and walk the disk otherwise.

TEST(RuleEngineProjects, TheTreeOrTheDiskGiveTheSameCandidates)
{
    TemporaryFolder folder;
    const std::string home = folder / "home";
    writeSized(home + "/code/app/node_modules/x/index.js", 8'000);
    test::writeFile(home + "/code/app/package.json", "{}");
    CleanupRule rule = makeRule("project-artifacts", CleanupRule::Matcher::projectArtifacts);
    rule.roots = { "~/code" };
    rule.artifacts = { { "node_modules", { "package.json" } } };
    const RuleEngine engine({ rule }, RuleSettings {}, guardFor(home), home, referenceNow());
    // This tree holds the root "~/code", while the one after it was made from a folder elsewhere
    // and says nothing about the project.
    const auto covering = scan(home);
    TemporaryFolder unrelated;
    const auto apart = scan(unrelated.path());
    ASSERT_TRUE(covering && apart);
    // The second and third pass both lead to the disk, once because the tree does not cover the
    // root and once because there is none.
    for (const ScanTree* tree : { covering.get(), apart.get(), static_cast<const ScanTree*>(nullptr) }) {
        const CleanupAnalysis analysis = engine.analyze(tree);
        ASSERT_EQ(analysis.results.size(), 1U);
        EXPECT_EQ(
            candidatePaths(analysis.results[0], home), std::vector<std::string> { "code/app/node_modules" });
        ASSERT_EQ(analysis.results[0].candidates.size(), 1U);
        // The project is the folder that holds the marker, not the artifact in it.
        EXPECT_EQ(analysis.results[0].candidates[0].project->path, home + "/code/app");
        EXPECT_FALSE(analysis.results[0].candidates[0].preselected); // the project was just made
    }
}

// ---------------------------------------------------------------------------------------------------------
// Unavailable simulators and device backups.

TEST(RuleEngineSimulators, UnavailableDevicesBecomeCandidatesWithTheirRuntime)
{
    TemporaryFolder tools;
    TemporaryFolder home;
    // The location comes from Simulators itself, so the test does not repeat the layout. The
    // folder name "U1" has to equal the udid in the device list below.
    const std::string devices = Simulators::devicesFolder(home.path());
    writeSized(devices + "/U1/data/disk.img", 50'000);
    test::makeFolder(tools / "Developer/usr/bin");
    test::writeFile(tools / "Developer/usr/bin/simctl", "");
    CleanupRule rule = makeRule("unavailable-simulators", CleanupRule::Matcher::unavailableSimulators);
    RuleEngine engine({ rule }, RuleSettings {}, guardFor(home.path()), home.path(), referenceNow());
    // The fake xcode-select is given the folder that holds the empty simctl, and the fake xcrun
    // the device list, so the test needs no developer tools.
    engine.setSimulators(Simulators({ .xcodeSelect
        = test::fakeTool(tools, "xcode-select", tools / "Developer", 0),
        .xcrun = test::fakeTool(tools, "xcrun",
            R"({"devices": {"com.apple.CoreSimulator.SimRuntime.iOS-16-4": [{"udid": "U1", "name": "iPhone 14", "isAvailable": false}]}})",
            0) }));
    const CleanupAnalysis analysis = engine.analyze(nullptr);
    ASSERT_EQ(analysis.results.size(), 1U);
    ASSERT_EQ(analysis.results[0].candidates.size(), 1U);
    EXPECT_EQ(analysis.results[0].candidates[0].path, devices + "/U1");
    // The name comes from the device entry, the version from the last part of the runtime key:
    // "iOS-16-4" turns into "iOS 16.4".
    EXPECT_EQ(analysis.results[0].candidates[0].detail, "iPhone 14 \u00b7 iOS 16.4");
    EXPECT_FALSE(analysis.results[0].note);

    // The system's own tools are absent here: nothing, and no note.
    engine.setSimulators(Simulators());
    // The same engine runs again with the tools replaced. The device folder is still on disk, but
    // without a device list it is not suggested.
    const CleanupAnalysis withoutTools = engine.analyze(nullptr);
    ASSERT_EQ(withoutTools.results.size(), 1U);
    EXPECT_TRUE(withoutTools.results[0].candidates.empty());
    EXPECT_FALSE(withoutTools.results[0].note);
}

// Writes a property list holding `entries` (string values, and a date under "Last Backup Date" when
// given) as XML or binary.
void writeInfo(const std::string& path, const std::vector<std::pair<const char*, const char*>>& entries,
    std::optional<Date> backup, bool binary)
{
    // The dictionary takes over every node put into it, so freeing the root at the end frees them
    // all.
    plist_t root = ::plist_new_dict();
    for (const auto& [key, value] : entries)
        ::plist_dict_set_item(root, key, ::plist_new_string(value));
    if (backup) {
        // Property list dates count from the start of 2001, which is 978,307,200 seconds after
        // 1970. March 5, 2024 becomes 1,709,640,000 - 978,307,200 = 731,332,800, which fits in 32
        // bits.
        const auto since2001 = static_cast<std::int32_t>(backup->secondsSince1970 - 978'307'200);
        ::plist_dict_set_item(root, "Last Backup Date", ::plist_new_date(since2001, 0));
    }
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (binary)
        ::plist_to_bin(root, &bytes, &length);
    else
        ::plist_to_xml(root, &bytes, &length);
    // The length is passed along because the binary form may contain zero bytes, at which a plain
    // C string would end.
    test::writeFile(path, std::string(bytes, length));
    ::free(bytes);
    ::plist_free(root);
}

TEST(RuleEngineDetail, DeviceBackupsAreDescribedFromTheirInfoPlist)
{
    UErrorCode status = U_ZERO_ERROR;
    // The description formats its date in ICU's default locale, so the expected texts hold for the
    // US locale alone. The default applies to the whole process; this copy lets the test put it
    // back at the end.
    const icu::Locale previous = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale::getUS(), status);
    TemporaryFolder folder;
    const CleanupRule backups = makeRule("ios-backups");
    const Date march5 {
        1'709'640'000
    }; // 2024-03-05 12:00 UTC: the same day in every time zone but the farthest
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        std::optional<Date> backup;
        std::optional<std::string> detail;
    };
    // The device name goes before the display name, and parts that are missing leave no separator
    // behind. A readable list with none of the keys gives an empty text, which is not the same as
    // no detail.
    const Case cases[] = {
        { "display name and date", { { "Display Name", "Ann's iPhone" } }, march5,
            "Ann's iPhone \u00b7 backed up Mar 5, 2024" },
        { "device name first, model",
            { { "Display Name", "Shown" }, { "Device Name", "Ann's iPad" }, { "Product Type", "iPad13,4" } },
            march5, "Ann's iPad \u00b7 iPad13,4 \u00b7 backed up Mar 5, 2024" },
        { "model only", { { "Product Type", "iPhone15,2" } }, std::nullopt, "iPhone15,2" },
        { "none of the keys", { { "Unrelated", "x" } }, std::nullopt, "" },
    };
    for (const bool binary : { false, true }) {
        for (const Case& entry : cases) {
            // The format is part of the folder name, so the two passes do not overwrite each
            // other's files.
            const std::string backup = folder / (std::string(entry.name) + (binary ? " bin" : " xml"));
            test::makeFolder(backup);
            writeInfo(backup + "/Info.plist", entry.entries, entry.backup, binary);
            EXPECT_EQ(RuleEngine::detail(backup, backups), entry.detail)
                << entry.name << (binary ? " binary" : " XML");
            // The same folder has no detail under another rule: the rule's id decides whether
            // Info.plist is consulted.
            EXPECT_EQ(RuleEngine::detail(backup, makeRule("other")), std::nullopt) << entry.name;
        }
    }
    // A missing list and one that breaks off in the middle both give no detail at all, unlike the
    // empty text for a list without known keys.
    test::makeFolder(folder / "no info");
    EXPECT_EQ(RuleEngine::detail(folder / "no info", backups), std::nullopt);
    test::makeFolder(folder / "damaged");
    test::writeFile(
        folder / "damaged/Info.plist", "<?xml version=\"1.0\"?><plist><dict><key>Device Name</key>");
    EXPECT_EQ(RuleEngine::detail(folder / "damaged", backups), std::nullopt);
    icu::Locale::setDefault(previous, status);
}

} // namespace
} // namespace spacehound
