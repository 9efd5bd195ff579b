/*
 * Checks how search text finds the nodes of a tree. The text is folded and split at spaces, each
 * word is looked for in the folded names, near matches join in when few names match exactly, and
 * the nodes carrying those names are filtered and returned largest first up to a limit. The
 * searches go through an index that the tree builds on the first request and then keeps for later
 * callers. Small trees pin single rules with exact results, while the larger ones compare with a
 * plain pass written in the test or let several threads ask for the index at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <latch>

#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/SearchFolding.hpp"
#include "ScanEngine/SearchIndex.hpp"
#include "ScanFixture.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using test::TreeNode;

const NodeFlags folder = NodeFlags::directory;

// Fuzzy matching is on unless a test turns it off, so tests about exact matching pass false to
// keep near matches out of their results.
SearchQuery queryFor(std::string text, bool fuzzy = true, int limit = 500)
{
    SearchQuery query;
    query.text = std::move(text);
    query.fuzzy = fuzzy;
    query.limit = limit;
    return query;
}

std::vector<std::string> namesOf(const ScanTree& tree, const SearchResults& results)
{
    std::vector<std::string> names;
    for (const std::int32_t node : results.nodes)
        names.push_back(tree.name(node));
    return names;
}

SearchResults search(const ScanTree& tree, const SearchQuery& query)
{
    return tree.searchIndex()->search(query, tree);
}

TEST(SearchFolding, IgnoresCaseDiacriticsAndWidth)
{
    // The literal for "Straße" is split in two because a hex escape takes every hex digit that
    // follows: written in one piece, the final e would become part of \x9f. A byte that is not
    // valid UTF-8 folds to the replacement character EF BF BD, so bad names remain searchable by
    // their good parts.
    const struct {
        std::string text;
        std::string folded;
    } cases[] = {
        { "Résumé.docx", "resume.docx" },
        { "RESUME", "resume" },
        { "\xef\xbc\xb2\xef\xbd\x85\xef\xbd\x93\xef\xbd\x95\xef\xbd\x8d\xef\xbd\x85",
            "resume" }, // full width
        { "Cafe\xcc\x81", "cafe" }, // a decomposed accent
        { "STRASSE", "strasse" },
        { "Stra\xc3\x9f"
          "e",
            "strasse" },
        { "\xc4\xb0stanbul", "istanbul" }, // dotted capital I
        { "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" },
        { "bad-\xff", "bad-\xef\xbf\xbd" },
        { "", "" },
    };
    for (const auto& example : cases)
        EXPECT_EQ(SearchFolding::fold(example.text), example.folded) << example.text;
    // The last three bytes are the ideographic space U+3000, so trimming covers Unicode spaces and
    // not just ASCII ones.
    EXPECT_EQ(SearchFolding::trimmed(" \t\n report\xe3\x80\x80"), "report");
    EXPECT_EQ(SearchFolding::trimmed(" \t "), "");
}

TEST(SearchIndex, WordsMatchInAnyOrderIgnoringCaseAndAccents)
{
    const auto tree = test::makeTree("/r",
        { { 0, "annual-report-2024.pdf", 10 }, { 0, "report.pdf", 20 }, { 0, "Résumé.docx", 30 },
            { 0, "RESUME", 40 },
            { 0, "\xef\xbc\xb2\xef\xbc\xa5\xef\xbc\xb3\xef\xbc\xb5\xef\xbc\xad\xef\xbc\xa5", 5 },
            { 0, "tab here", 1 }, { 0, "bad-\xff-resume", 2 } });
    EXPECT_EQ(namesOf(*tree, search(*tree, queryFor("report 2024", false))),
        std::vector<std::string> { "annual-report-2024.pdf" });
    EXPECT_EQ(namesOf(*tree, search(*tree, queryFor("  2024   REPORT ", false))),
        std::vector<std::string> { "annual-report-2024.pdf" });
    // Four spellings fold to names containing "resume", and they are listed by size: 40, 30, 5, 2.
    // The query is folded in the same way, which is why the accented text in the next check finds
    // the same four.
    EXPECT_EQ(namesOf(*tree, search(*tree, queryFor("resume", false))),
        (std::vector<std::string> { "RESUME", "Résumé.docx",
            "\xef\xbc\xb2\xef\xbc\xa5\xef\xbc\xb3\xef\xbc\xb5\xef\xbc\xad\xef\xbc\xa5", "bad-\xff-resume" }));
    EXPECT_EQ(namesOf(*tree, search(*tree, queryFor("r\xc3\xa9sum\xc3\xa9", false))).size(), 4u);
    EXPECT_EQ(
        namesOf(*tree, search(*tree, queryFor("here tab", false))), std::vector<std::string> { "tab here" });
    EXPECT_TRUE(search(*tree, queryFor("tab\there", false)).nodes.empty()) << "a tab is part of the word";
}

TEST(SearchIndex, FuzzyScores)
{
    // These scores follow 4 × bonuses - name length. A letter earns 2 at the start of the name or
    // after a separator, 3 when it directly follows the previous match, and otherwise 0. Here m
    // and r earn 2 each while p and t earn nothing, so 4 × 4 - 9 = 7. In "myreport" the r has no
    // separator before it, which leaves 4 × 2 - 8 = 0.
    EXPECT_EQ(SearchIndex::fuzzyScore("my-report", "mrpt"), 7);
    EXPECT_EQ(SearchIndex::fuzzyScore("myreport", "mrpt"), 0);
    EXPECT_EQ(SearchIndex::fuzzyScore("report", "rep"), 4 * (2 + 3 + 3) - 6);
    EXPECT_EQ(SearchIndex::fuzzyScore("xreport", "rep"), 4 * (3 + 3) - 7);
    EXPECT_EQ(SearchIndex::fuzzyScore("a_b.c", "abc"), 4 * (2 + 2 + 2) - 5);
    // No value means that the letters do not occur in this order. That differs from a score of 0,
    // which is still a match, as "myreport" shows.
    EXPECT_EQ(SearchIndex::fuzzyScore("report", "tpr"), std::nullopt);
    EXPECT_EQ(SearchIndex::fuzzyScore("ab", "abc"), std::nullopt);
}

TEST(SearchIndex, FuzzyMatchesAddToFewExactMatches)
{
    std::vector<TreeNode> nodes { { 0, "my-report", 10 }, { 0, "myreport", 20 }, { 0, "mrpt-exact", 5 },
        { 0, "unrelated", 1 } };
    const auto tree = test::makeTree("/r", nodes);
    // The fuzzy score decides only which names join in. The nodes are still ordered by size, so
    // "myreport" (20) comes first here although its score is the lowest of the three.
    const SearchResults fuzzy = search(*tree, queryFor("mrpt"));
    EXPECT_TRUE(fuzzy.usedFuzzyMatching);
    EXPECT_EQ(namesOf(*tree, fuzzy), (std::vector<std::string> { "myreport", "my-report", "mrpt-exact" }));
    EXPECT_EQ(fuzzy.totalMatches, 3);
    // fuzzyMatches returns name ids, not nodes. The two agree in this tree because the root's path
    // takes id 0 and each node after it brings a new name.
    EXPECT_EQ(tree->searchIndex()->fuzzyMatches("mrpt", 500), (std::vector<std::int32_t> { 3, 1, 2 }))
        << "best score first: mrpt-exact (4 × 11 − 10), my-report (7), myreport (0)";

    const SearchResults strict = search(*tree, queryFor("mrpt", false));
    EXPECT_FALSE(strict.usedFuzzyMatching);
    EXPECT_EQ(namesOf(*tree, strict), std::vector<std::string> { "mrpt-exact" });

    EXPECT_TRUE(
        search(*tree, queryFor("m")).nodes.size() == 3 && !search(*tree, queryFor("m")).usedFuzzyMatching)
        << "one letter: exact matches only";
    EXPECT_FALSE(search(*tree, queryFor("mrpt-exact")).usedFuzzyMatching)
        << "fuzzy found only the exact name";

    SearchQuery large = queryFor("mrpt");
    large.minimumSize = 1000;
    const SearchResults filteredOut = search(*tree, large);
    EXPECT_TRUE(filteredOut.usedFuzzyMatching) << "added names count even when the filters drop their nodes";
    EXPECT_EQ(filteredOut.totalMatches, 0);

    // The scanned folder's path is a name too, of no candidate: whatever its letters, it adds nothing.
    const auto underAPath = test::makeTree("/mnt/reports", { { 0, "unrelated", 1 } });
    // The letters m, r, p, t do run in order through "/mnt/reports", so the root's path would
    // match if it were not left out.
    const SearchResults none = search(*underAPath, queryFor("mrpt"));
    EXPECT_FALSE(none.usedFuzzyMatching);
    EXPECT_EQ(none.totalMatches, 0);
    EXPECT_TRUE(underAPath->searchIndex()->fuzzyMatches("mrpt", 500).empty());

    for (int i = 0; i < 20; ++i)
        nodes.push_back({ 0, "mrpt-" + std::to_string(i), 1 });
    const auto many = test::makeTree("/r", nodes);
    // The 20 new names and "mrpt-exact" make 21 exact matches. Had a fuzzy pass run as well,
    // "my-report" and "myreport" would have raised the total to 23.
    const SearchResults enough = search(*many, queryFor("mrpt"));
    EXPECT_FALSE(enough.usedFuzzyMatching) << "20 exact names: no fuzzy pass";
    EXPECT_EQ(enough.totalMatches, 21);
}

TEST(SearchIndex, ReturnsTheLargestUpToTheLimitWithTheTotal)
{
    std::vector<TreeNode> nodes;
    for (int i = 0; i < 600; ++i)
        nodes.push_back(
            { 0, "match-" + std::to_string(i), static_cast<std::uint64_t>(i / 2) }); // pairs of equal size
    nodes.push_back({ 0, "other", 10'000 });
    const auto tree = test::makeTree("/r", nodes);
    // Sizes run from 0 to 299, two nodes each. The 500 returned are the upper 250 pairs, so the
    // last one has size 299 - 249 = 50, while the total still counts all 600. The larger "other"
    // must not take a place, as its name does not match.
    const SearchResults results = search(*tree, queryFor("match", true, 500));
    EXPECT_EQ(results.totalMatches, 600);
    ASSERT_EQ(results.nodes.size(), 500u);
    EXPECT_EQ(tree->name(results.nodes[0]), "match-598") << "of equal sizes the earlier candidate";
    EXPECT_EQ(tree->name(results.nodes[1]), "match-599");
    EXPECT_EQ(tree->allocatedSize(results.nodes[499]), 50u);
    EXPECT_GE(results.elapsed, 0);

    std::vector<std::int32_t> all(600);
    for (int i = 0; i < 600; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    // The reference answer is a full stable sort cut to 500. Stability matters: it keeps equal
    // sizes in input order, and topLargest has to agree on that order too.
    std::vector<std::int32_t> sorted = all;
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](std::int32_t a, std::int32_t b) { return tree->allocatedSize(a) > tree->allocatedSize(b); });
    sorted.resize(500);
    EXPECT_EQ(SearchIndex::topLargest(all, 500, tree->allocated()), sorted);
    EXPECT_TRUE(SearchIndex::topLargest(all, 0, tree->allocated()).empty());
}

TEST(SearchIndex, FiltersBySizeDateAndKind)
{
    // now = 2024-01-01; a year before is 365 days earlier.
    const Date now { 1'704'067'200 };
    // Unix time counts from 1970 and tree times from 2001, hence the last subtraction. The result,
    // 694,224,000, fits in 32 bits.
    const auto yearAgo = static_cast<std::int32_t>(1'704'067'200 - 31'536'000 - 978'307'200);
    const auto tree = test::makeTree("/r",
        {
            { 0, "Tool.app", 100, folder | NodeFlags::package, 0, yearAgo },
            { 0, "plain", 0, folder, 0, yearAgo },
            { 2, "Tool.app", 100, folder, 0, yearAgo - 1 },
            { 0, "photo.JPG", 50, NodeFlags(), 0, yearAgo + 1 },
            { 0, "node_modules", 7, folder, 0, yearAgo },
            { 2, "node_modules", 8, folder, 0, yearAgo },
        });
    // The shared_ptr returned here ends with this statement. The reference stays valid because the
    // tree holds on to its index, so it must not be used after the tree is gone.
    const SearchIndex& index = *tree->searchIndex();
    // The clock is passed in as a function, so date limits are measured from the fixed now and not
    // from the day the test runs.
    const auto run
        = [&](SearchQuery query) { return namesOf(*tree, index.search(query, *tree, [&] { return now; })); };

    SearchQuery query = queryFor("");
    query.kinds = { FileKind::application };
    EXPECT_EQ(index.search(query, *tree).nodes, std::vector<std::int32_t> { 1 })
        << "the package, not the folder";
    // The image is node 4 and the folders are 2, 3, 5 and 6. Node 1 is a directory too, but its
    // package flag makes it an application instead of a folder.
    query.kinds = { FileKind::image, FileKind::folder };
    EXPECT_EQ(run(query).size(), 5u);

    query = queryFor("");
    query.minimumSize = 100;
    EXPECT_EQ(run(query), (std::vector<std::string> { "Tool.app", "Tool.app" }))
        << "equal to the minimum passes";

    // The cutoff belongs to both sides: node 1, modified exactly then, passes pastYear and
    // olderThanYear alike. Node 3 is one second older and passes only the second, while the photo,
    // one second newer, fails it.
    query = queryFor("tool");
    query.date = SearchQuery::DateFilter::pastYear;
    EXPECT_EQ(run(query), std::vector<std::string> { "Tool.app" }) << "modified exactly at the cutoff";
    query.date = SearchQuery::DateFilter::olderThanYear;
    EXPECT_EQ(run(query), (std::vector<std::string> { "Tool.app", "Tool.app" }));
    query.text = "photo";
    EXPECT_TRUE(run(query).empty());
    query.date = SearchQuery::DateFilter::pastWeek;
    EXPECT_TRUE(run(query).empty());

    EXPECT_EQ(run(queryFor("node_modules")).size(), 2u) << "every node carrying the name";
}

TEST(SearchIndex, EmptyTextListsEveryNodeButTheRoot)
{
    const auto tree = test::makeTree("/r", { { 0, "a", 3 }, { 0, "b", 9 }, { 1, "c", 1 } });
    for (const std::string text : { "", "   ", "\t\n" }) {
        const SearchResults results = search(*tree, queryFor(text));
        EXPECT_EQ(results.nodes, (std::vector<std::int32_t> { 2, 1, 3 })) << "[" << text << "]";
        EXPECT_EQ(results.totalMatches, 3);
        EXPECT_FALSE(results.usedFuzzyMatching);
    }
}

TEST(SearchIndex, OddQueriesAndTreesNeverFail)
{
    // This tree has only its root, whose path "/r" contains two of the queries below, "r" and "/".
    // The expected 0 therefore also shows that the root is no candidate.
    const auto empty = test::makeTree("/r", {});
    const auto tree = test::makeTree(
        "/r", { { 0, "bad-\xff\xfe", 1 }, { 0, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", 2 } });
    // Strings with a 0 byte are built with an explicit length, since a plain literal would end at
    // that byte.
    const std::string queries[] = { std::string(10'000, 'a'), "\xff\xfe", "\xe6\x97\xa5\xe6\x9c\xac",
        std::string("a\0b", 3), std::string(1, '\0'), "\xcc\x81", "r", "/", ".", "?*[", "\xef\xbf\xbd" };
    for (const std::string& text : queries) {
        EXPECT_EQ(search(*empty, queryFor(text)).totalMatches, 0);
        EXPECT_LE(search(*tree, queryFor(text)).totalMatches, 2);
    }
    EXPECT_EQ(namesOf(*tree, search(*tree, queryFor("\xe6\x97\xa5\xe6\x9c\xac"))).size(), 1u);
    EXPECT_EQ(search(*tree, queryFor("\xef\xbf\xbd")).totalMatches, 1) << "the replaced byte of a bad name";
    EXPECT_EQ(search(*tree, queryFor(std::string(1, '\0'))).totalMatches, 0) << "a 0 byte spans no names";
    const SearchResults noLimit = search(*tree, queryFor("txt", true, 0));
    EXPECT_EQ(noLimit.totalMatches, 1);
    EXPECT_EQ(noLimit.nodes.size(), 1u) << "a limit below 1 counts as 1";
}

TEST(SearchIndex, IsBuiltOnceForConcurrentFirstCallers)
{
    std::vector<TreeNode> nodes;
    // There are 1000 different names with 5 nodes each. "name-7" occurs in itself, in name-70 to
    // name-79 and in name-700 to name-799, which makes 1 + 10 + 100 = 111 names and 555 nodes.
    for (int i = 0; i < 5000; ++i)
        nodes.push_back({ 0, "name-" + std::to_string(i % 1000), static_cast<std::uint64_t>(i) });
    const auto tree = test::makeTree("/r", nodes);
    EXPECT_FALSE(tree->hasSearchIndex());
    std::vector<std::future<std::shared_ptr<const SearchIndex>>> askers;
    for (int i = 0; i < 8; ++i)
        askers.push_back(std::async(std::launch::async, [&] { return tree->searchIndex(); }));
    for (auto& asker : askers) {
        const auto index = asker.get();
        ASSERT_TRUE(index);
        EXPECT_EQ(index->nodeList().size(), 5000u);
        EXPECT_EQ(index->search(queryFor("name-7"), *tree).totalMatches, 5 * 111);
    }
    EXPECT_TRUE(tree->hasSearchIndex());
    EXPECT_EQ(tree->searchIndex(), tree->searchIndex()) << "kept once stored";
}

// The scan's warm-up and the first searches ask for the index of a freshly scanned tree at the same moment:
// one index is built and every caller, then and later, is handed that one.
TEST(SearchIndex, WarmUpAndFirstSearchesShareOneBuild)
{
    test::TemporaryFolder folder;
    test::makeGeneratedTree(folder.path(), 4000);
    constexpr int searches = 4;
    for (int round = 0; round < 4; ++round) {
        // Each round scans again because a tree keeps its index: only a fresh tree offers another
        // first request to race for.
        const auto tree = test::scanTree(folder.path());
        ASSERT_TRUE(tree);
        // One count for each search and one for the warm-up: no thread goes on until all five have
        // arrived. This needs launch::async, because a deferred task would run inside get() and
        // wait there for tasks that have not started. The latch and the tree are declared before
        // the futures, so they outlive the threads even when an assertion leaves the test early.
        std::latch start(searches + 1);
        auto warmUp = std::async(std::launch::async, [&] {
            start.arrive_and_wait();
            return tree->searchIndex();
        });
        std::vector<std::future<std::pair<std::shared_ptr<const SearchIndex>, SearchResults>>> askers;
        for (int i = 0; i < searches; ++i) {
            askers.push_back(std::async(std::launch::async, [&] {
                start.arrive_and_wait();
                auto index = tree->searchIndex();
                return std::pair(index, index->search(queryFor("txt", false), *tree));
            }));
        }
        const auto built = warmUp.get();
        ASSERT_TRUE(built);
        for (auto& asker : askers) {
            // Equality of shared_ptrs compares addresses, so an equal but separately built index
            // would fail. As built is still held, its address cannot be reused by another index.
            const auto [index, results] = asker.get();
            EXPECT_EQ(index, built) << "round " << round << ": a second index was built";
            EXPECT_EQ(results.totalMatches, built->search(queryFor("txt", false), *tree).totalMatches);
            EXPECT_GT(results.totalMatches, 0);
        }
        EXPECT_EQ(tree->searchIndex(), built) << "round " << round;
    }
}

// Big enough that every pass is cut into parts that run at once; the answers must be those of one plain
// pass in the documented order.
TEST(SearchIndex, PartsGiveWhatOnePlainPassGives)
{
    static const char* const words[]
        = { "report", "photo", "Résumé", "data", "build", "cache", "notes", "x" };
    std::vector<TreeNode> nodes;
    // Names repeat after 120,000 nodes, the least common multiple of 60,000 and 64, so the first
    // 80,000 names belong to two nodes each. Sizes cover 0 to 999 evenly, leaving many ties. The
    // largest product, 199,999 × 7919, still fits in an int.
    for (int i = 0; i < 200'000; ++i) {
        const std::string name
            = std::string(words[i % 8]) + "-" + std::to_string(i % 60'000) + "." + words[(i / 8) % 8];
        nodes.push_back({ 0, name, static_cast<std::uint64_t>((i * 7919) % 1000), NodeFlags(), 0, i % 5000 });
    }
    const auto tree = test::makeTree("/r", nodes);
    const SearchIndex& index = *tree->searchIndex();
    ASSERT_GT(index.folded().size(), 1'000'000u);

    std::vector<std::vector<std::int32_t>> nodesByName(tree->names().count());
    // Starting at 1 leaves out the root, which is never a result. Each list is filled in node
    // order, and that order decides ties between nodes sharing a name.
    for (std::int32_t node = 1; node < tree->nodeCount(); ++node)
        nodesByName[static_cast<std::size_t>(tree->nameID(node))].push_back(node);
    // The reference search visits names by id and then their nodes, so equal sizes stay in that
    // order through the stable sort and not in plain node order. The total is taken before the cut
    // to the limit.
    const auto plainSearch = [&](const SearchQuery& query) {
        std::vector<std::string> tokens;
        for (std::string_view rest = query.text; !rest.empty();) {
            // Without a further space, find returns npos and the minimum turns that into the rest
            // of the text. The minimum two lines down stops the last word from removing more than
            // is left, and doubled spaces yield no empty word.
            const std::size_t space = std::min(rest.find(' '), rest.size());
            if (space > 0)
                tokens.push_back(SearchFolding::fold(rest.substr(0, space)));
            rest.remove_prefix(std::min(rest.size(), space + 1));
        }
        std::vector<std::int32_t> kept;
        for (std::int32_t id = 0; id < static_cast<std::int32_t>(tree->names().count()); ++id) {
            const std::string_view name = index.foldedName(id);
            if (!std::all_of(tokens.begin(), tokens.end(),
                    [&](const std::string& t) { return name.find(t) != name.npos; }))
                continue;
            for (const std::int32_t node : nodesByName[static_cast<std::size_t>(id)]) {
                if (tree->allocatedSize(node) >= query.minimumSize)
                    kept.push_back(node);
            }
        }
        const auto total = static_cast<std::int64_t>(kept.size());
        std::stable_sort(kept.begin(), kept.end(),
            [&](std::int32_t a, std::int32_t b) { return tree->allocatedSize(a) > tree->allocatedSize(b); });
        kept.resize(std::min<std::size_t>(kept.size(), static_cast<std::size_t>(query.limit)));
        return std::make_pair(total, kept);
    };
    // The texts range from very common to absent. "e" is in many names, "resume 17" needs two
    // words and folding, and "cache.data" finds nothing because a number always stands between the
    // first word and the dot.
    for (const std::string text : { "report", "e", "resume 17", "cache.data", "nothing-like-this" }) {
        for (const std::uint64_t minimumSize : { 0, 990 }) {
            SearchQuery query = queryFor(text, false, 300);
            query.minimumSize = minimumSize;
            const SearchResults results = index.search(query, *tree);
            const auto [total, kept] = plainSearch(query);
            EXPECT_EQ(results.totalMatches, total) << text << " ≥ " << minimumSize;
            EXPECT_EQ(results.nodes, kept) << text << " ≥ " << minimumSize;
        }
    }
    EXPECT_EQ(search(*tree, queryFor("")).totalMatches, 200'000);

    // Scores are stored negated, so an ascending stable sort puts the best first and leaves equal
    // scores in id order.
    std::vector<std::pair<std::int64_t, std::int32_t>> scored;
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(tree->names().count()); ++id) {
        if (const auto score = SearchIndex::fuzzyScore(index.foldedName(id), "rpt9x"))
            scored.emplace_back(-*score, id);
    }
    std::stable_sort(
        scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < std::min<std::size_t>(scored.size(), 40); ++i)
        expected.push_back(scored[i].second);
    // More than 40 matches are needed for the cut to be tested at all. A limit of 10 is expected
    // to give 40 names, four for each result asked for.
    ASSERT_GT(scored.size(), 40u);
    EXPECT_EQ(index.fuzzyMatches("rpt9x", 10), expected);
}

} // namespace
} // namespace spacehound
