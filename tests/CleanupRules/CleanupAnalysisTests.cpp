/*
 * Checks the sums, lookups and identity of cleanup results on hand-made values, without running a
 * rule or reading the disk. Small helpers build candidates, wrap them in rule results and gather
 * those into an analysis. The main concern is what counts toward a total: report-only candidates
 * and folders nested in one another must not inflate it. The last test sends a project through
 * JSON and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CleanupRules/CleanupAnalysis.hpp"

namespace spacehound {
namespace {

using Totals = std::map<ReclaimCategory, std::uint64_t>;

// All candidates share one rule ID unless a test replaces it, and fields not set here keep their
// defaults.
CleanupCandidate candidate(std::string path, ReclaimCategory category, std::uint64_t bytes,
    bool preselected = false, bool reportOnly = false)
{
    CleanupCandidate made;
    made.path = std::move(path);
    made.ruleID = "rule";
    made.category = category;
    made.stats.allocatedSize = bytes;
    made.preselected = preselected;
    made.reportOnly = reportOnly;
    return made;
}

RuleResult result(std::string id, std::vector<CleanupCandidate> candidates)
{
    RuleResult made;
    made.rule.id = std::move(id);
    made.candidates = std::move(candidates);
    return made;
}

CleanupAnalysis analysisOf(std::vector<RuleResult> results)
{
    CleanupAnalysis analysis;
    analysis.results = std::move(results);
    return analysis;
}

TEST(CleanupAnalysis, EmptyAnalyses)
{
    // An analysis can be empty in two ways, with no results at all or with a result that holds no
    // candidates; both must answer alike.
    CleanupAnalysis withEmptyResult;
    withEmptyResult.results = { result("a", {}) };
    for (const CleanupAnalysis& analysis : { CleanupAnalysis {}, withEmptyResult }) {
        EXPECT_TRUE(analysis.allCandidates().empty());
        EXPECT_TRUE(analysis.totalsByCategory().empty());
        EXPECT_FALSE(analysis.candidate("/x"));
    }
    // A note explains a result but adds no bytes to it.
    RuleResult noted = result("a", {});
    noted.note = "Needs Full Disk Access to check everything";
    EXPECT_EQ(noted.totalSize(), 0u);
    EXPECT_EQ(noted.preselectedSize(), 0u);
}

TEST(CleanupAnalysis, TotalsCountWhatCanBeCleanedAndTheTrash)
{
    const CleanupAnalysis analysis = analysisOf({
        result("caches",
            { candidate("/h/.cache/a", ReclaimCategory::caches, 100, true),
                candidate("/h/.cache/b", ReclaimCategory::caches, 10) }),
        result("trash", { candidate("/h/.local/share/Trash/files", ReclaimCategory::trash, 7, false, true) }),
        result(
            "docker", { candidate("/h/.docker/Docker.raw", ReclaimCategory::developer, 1000, false, true) }),
    });
    // Caches add up to 100 + 10 = 110. Trash counts although it is report-only, while the
    // report-only developer file is left out, and its category is missing from the map rather than
    // listed as zero.
    EXPECT_EQ(analysis.totalsByCategory(),
        (Totals { { ReclaimCategory::caches, 110 }, { ReclaimCategory::trash, 7 } }));
    EXPECT_EQ(analysis.results[0].totalSize(), 110u);
    EXPECT_EQ(analysis.results[0].preselectedSize(), 100u);
    EXPECT_EQ(analysis.results[2].totalSize(), 1000u); // report-only candidates count in their own result
}

TEST(CleanupAnalysis, NestedCandidatesAreCountedOnce)
{
    // A later rule may suggest a folder that holds an earlier rule's candidate, and one rule's patterns may
    // reach a folder and something inside it; the bytes inside are already part of the folder's size.
    const CleanupAnalysis analysis = analysisOf({
        result("logs", { candidate("/h/.config/app/logs", ReclaimCategory::logs, 30, true) }),
        result("config",
            { candidate("/h/.config/app", ReclaimCategory::caches, 100),
                candidate("/h/.config/app/Cache", ReclaimCategory::caches, 40, true),
                candidate("/h/.config/apple", ReclaimCategory::caches, 5) }),
        result("again", { candidate("/h/.config/app", ReclaimCategory::caches, 100) }),
    });
    // The app folder's 100 already holds the logs' 30 and the Cache's 40, and its repetition in
    // the third result adds nothing. "/h/.config/apple" only shares leading characters with
    // "/h/.config/app" and isn't inside it, so its 5 is added. No logs entry remains, since the
    // nested bytes go to the outer folder's category.
    EXPECT_EQ(analysis.totalsByCategory(), (Totals { { ReclaimCategory::caches, 105 } }));
    // Nesting is also resolved within a single result: 100 + 5, without the 40 inside.
    EXPECT_EQ(analysis.results[1].totalSize(), 105u);
    EXPECT_EQ(analysis.results[1].preselectedSize(), 40u); // the folder around it is not preselected
    EXPECT_EQ(analysis.allCandidates().size(), 5u); // the list itself keeps every candidate

    // A report-only folder that holds a counted candidate counts for nothing, so the inner one still does.
    const CleanupAnalysis reported = analysisOf({
        result("inner", { candidate("/h/a/b", ReclaimCategory::caches, 3) }),
        result("outer", { candidate("/h/a", ReclaimCategory::developer, 50, false, true) }),
    });
    EXPECT_EQ(reported.totalsByCategory(), (Totals { { ReclaimCategory::caches, 3 } }));
}

TEST(CleanupAnalysis, CandidateLookupAndIdentity)
{
    CleanupCandidate first = candidate("/h/x", ReclaimCategory::caches, 1);
    first.ruleID = "first";
    CleanupCandidate second = candidate("/h/x", ReclaimCategory::caches, 2);
    second.ruleID = "second";
    const CleanupAnalysis analysis = analysisOf({ result("a", { first }), result("b", { second }) });
    // With two candidates for one path, the earlier result wins.
    EXPECT_EQ(analysis.candidate("/h/x")->ruleID, "first");
    // The list follows the order of the results and keeps both entries for the same path.
    EXPECT_EQ(analysis.allCandidates(), (std::vector<CleanupCandidate> { first, second }));
    // Lookup takes exact paths: neither a parent nor a child of a candidate is found.
    EXPECT_FALSE(analysis.candidate("/h"));
    EXPECT_FALSE(analysis.candidate("/h/x/y"));

    // Same path, other measurement: one identity, two values.
    CleanupCandidate remeasured = first;
    remeasured.stats.allocatedSize = 99;
    EXPECT_EQ(remeasured.id(), first.id());
    EXPECT_NE(remeasured, first);
    // Equal values must hash alike, so a copy stands in for its original in a hashed container.
    EXPECT_EQ(std::hash<CleanupCandidate> {}(CleanupCandidate(first)), std::hash<CleanupCandidate> {}(first));
    EXPECT_EQ(first.name(), "x");
}

TEST(ProjectInfo, JSONForm)
{
    // A lone 0xE9 byte is not valid UTF-8, yet file names on Linux may contain it, so the JSON
    // form must bring path and name back byte for byte.
    const ProjectInfo project { "/h/src/caf\xe9", "caf\xe9", Date { 1'700'000'000.5 } };
    const JSON json = project;
    // The date is stored as a plain number that keeps its fraction; one half is exact in binary,
    // so comparing for equality is sound.
    EXPECT_EQ(json.at("lastModified").get<double>(), 1'700'000'000.5);
    EXPECT_EQ(json.get<ProjectInfo>(), project);
}

} // namespace
} // namespace spacehound
