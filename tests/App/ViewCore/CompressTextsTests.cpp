/*
 * Checks the texts of the compression queue and the choice of files suggested for it. Sizes reach
 * the row texts through a formatter passed in, so those tests cover the wording and the choice of
 * figures, not how bytes are written. Suggestions are made in two steps: candidates picks by name,
 * size and place from a scanned tree, then confirmed asks a media check about them one by one
 * until it has enough. Trees are built from node lists in which a parent is given by its index.
 */
#include <gtest/gtest.h>

#include "App/ViewCore/CompressTexts.hpp"
#include "App/ViewCore/MediaSuggestions.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using Item = CompressItem;
using State = Item::State;

// Whole megabytes, rounded down by the integer division. The sizes in the row cases are exact
// multiples of a million, so nothing is lost there.
std::string megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes / 1'000'000) + " MB";
}

TEST(CompressTexts, QueueSummaryCountsFilesWithTheirPlural)
{
    EXPECT_EQ(CompressTexts::queueSummary(1, "4 MB"), "Queue \u00B7 1 file \u00B7 4 MB");
    EXPECT_EQ(CompressTexts::queueSummary(2, "1.4 GB"), "Queue \u00B7 2 files \u00B7 1.4 GB");
    EXPECT_EQ(CompressTexts::queueSummary(0, "0 bytes"), "Queue \u00B7 0 files \u00B7 0 bytes");
    EXPECT_EQ(CompressTexts::savings("900 MB"), "save about 900 MB");
}

TEST(CompressTexts, RowDetailFollowsTheState)
{
    struct Case {
        Item item;
        const char* detail;
    };
    // The state decides which second figure follows the arrow. An estimate shows while ready or
    // compressing, the copy's real size replaces it once done, and without an estimate there is no
    // arrow at all.
    const Case cases[] = {
        { { "/v.mov", MediaKind::video, 120'000'000, std::nullopt, State::ready() }, "Video \u00B7 120 MB" },
        { { "/p.jpg", MediaKind::image, 4'000'000, 1'000'000, State::ready() },
            "Photo \u00B7 4 MB \u2192 about 1 MB" },
        { { "/p.jpg", MediaKind::image, 4'000'000, std::nullopt, State::estimating() }, "Photo \u00B7 4 MB" },
        // The estimate stays in sight while the copy is made.
        { { "/v.mov", MediaKind::video, 120'000'000, 40'000'000, State::compressing(0.5) },
            "Video \u00B7 120 MB \u2192 about 40 MB" },
        // Done shows the copy's real size, not the estimate.
        { { "/v.mov", MediaKind::video, 120'000'000, 40'000'000,
              State::done("/v (compressed).mov", 38'000'000) },
            "Video \u00B7 120 MB \u2192 38 MB" },
        // A failure is its message alone, without the kind word.
        { { "/v.mov", MediaKind::video, 120'000'000, 40'000'000,
              State::failed("The compressed copy couldn't be written.") },
            "The compressed copy couldn't be written." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompressTexts::rowDetail(c.item, megabytes), c.detail);
}

TEST(CompressTexts, QualityPercentRoundsHalvesAwayFromZeroOnEveryStep)
{
    // The twelve steps run from 40% to 95%. Sums such as 0.40 + 0.05 * step are not exact in
    // binary and may land just beside the whole percent, so cutting off the fraction instead of
    // rounding could show one percent too little.
    for (int step = 0; step <= 11; ++step) {
        const int percent = 40 + 5 * step;
        EXPECT_EQ(CompressTexts::qualityPercent(0.40 + 0.05 * step), std::to_string(percent) + "%");
    }
    EXPECT_EQ(CompressTexts::qualityPercent(0.755), "76%");
    // This is the half that tells the rounding rules apart: 74.5 rounds to 75 away from zero, but
    // to 74 under rounding to even. For 75.5 both rules give 76.
    EXPECT_EQ(CompressTexts::qualityPercent(0.745), "75%");
}

TEST(CompressTexts, RefusalNoticeOriginalNoteAndChooserFilter)
{
    const std::string_view movies[] = { "mov", "mp4" };
    const std::string_view images[] = { "heic" };
    // Each extension is listed in lower and upper case, so that files named in capitals match
    // where the pattern is case-sensitive. Videos come before photos, each in the order given.
    EXPECT_EQ(CompressTexts::chooserFilter(movies, images),
        "Videos and photos (*.mov *.MOV *.mp4 *.MP4 *.heic *.HEIC)");
    EXPECT_EQ(
        CompressTexts::refusalNotice({ "Archive", "notes.txt" }), "Not a video or photo: Archive, notes.txt");
    EXPECT_EQ(CompressTexts::refusalNotice({ "one.doc" }), "Not a video or photo: one.doc");
    EXPECT_EQ(CompressTexts::originalNote("/home/u/Movies/holiday (compressed).mov"),
        "Original of holiday (compressed).mov");
}

TEST(CompressTexts, AShortCopySaysHowMuchOfTheOriginalItHolds)
{
    // The form is chosen after rounding to a tenth: 59.94 stays "59.9 s", while 59.96 would read
    // 60.0 and becomes "1:00". From a minute on only whole seconds show, and 3723 = 3600 + 2 * 60
    // + 3 gives "1:02:03".
    const std::pair<double, const char*> times[] = { { 0, "0.0 s" }, { 4.66, "4.7 s" }, { 59.94, "59.9 s" },
        { 59.96, "1:00" }, { 65.4, "1:05" }, { 3599.4, "59:59" }, { 3723, "1:02:03" } };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(CompressTexts::runningTime(seconds, "."), text) << seconds;
    EXPECT_EQ(CompressTexts::runningTime(4.7, ","), "4,7 s");

    // The first figure is what the copy holds, the second the length of the original. Both are in
    // seconds.
    const ShortCopy copy { 4.7, 10.0 };
    EXPECT_EQ(CompressTexts::shortCopyNote(copy, "."),
        "The copy holds 4.7 s of the original's 10.0 s; the rest couldn't be read.");
    EXPECT_EQ(CompressTexts::stageShortCopyMessage("/home/u/Movies/trip (compressed).mov", copy, "."),
        "\u201Ctrip (compressed).mov\u201D holds only 4.7 s of the original's 10.0 s, so it can't take the "
        "original's place.");
}

using test::TreeNode;

// The parent is an index into the tree's nodes. The root is 0 and the listed nodes count from 1,
// which is why the test below numbers them in comments and can use 4 as the package's index.
TreeNode file(std::int32_t parent, std::string name, std::uint64_t bytes, NodeFlags flags = {})
{
    return { .parent = parent, .name = std::move(name), .allocated = bytes, .flags = flags };
}

std::vector<std::string> paths(const std::vector<MediaSuggestions::Suggestion>& suggestions)
{
    std::vector<std::string> result;
    for (const auto& suggestion : suggestions)
        result.push_back(suggestion.path);
    return result;
}

// Accepts any path, for tests in which neither the place nor the media check should rule a file
// out.
const auto everywhere = [](const std::string&) { return true; };

TEST(MediaSuggestions, KeepsLargeVideosAndPhotosOutsidePackagesAndTheirFloor)
{
    const auto tree = test::makeTree("/r", 0, 0,
        {
            file(0, "floor.mp4", 20'000'000), // 1: exactly the floor
            file(0, "under.mp4", 19'999'999), // 2
            file(0, "big.txt", 90'000'000), // 3: not media
            { .name = "Library.photoslibrary", .flags = NodeFlags::directory | NodeFlags::package }, // 4
            file(4, "inside.mov", 80'000'000, NodeFlags::insidePackage), // 5
            file(0, "photo.heic", 30'000'000), // 6
            file(0, "kept-out.mov", 70'000'000), // 7
        });
    // The filter is asked about paths and turns down one file that would otherwise be the largest
    // match. The rest fall out by size (one byte under the floor), by extension or by lying in a
    // package, which leaves two, larger first.
    const auto found = MediaSuggestions::candidates(
        *tree, [](const std::string& path) { return path != "/r/kept-out.mov"; });
    EXPECT_EQ(paths(found), (std::vector<std::string> { "/r/photo.heic", "/r/floor.mp4" }));
    EXPECT_EQ(found.front().bytes, 30'000'000u);
}

TEST(MediaSuggestions, KeepsTheTwentyFourLargestWithTiesInWalkOrder)
{
    // 130 files, more than the walk's buffer holds: sizes rise, with a pair of equal ones among the largest.
    std::vector<TreeNode> nodes;
    for (int index = 0; index < 130; ++index)
        nodes.push_back(file(0, "v" + std::to_string(index) + ".mp4", 21'000'000 + index * 1000));
    // The same size as the last file of the loop: 21,000,000 + 129 * 1000 = 21,129,000.
    nodes.push_back(file(0, "tie-a.mov", 21'129'000));
    const auto tree = test::makeTree("/r", 0, 0, nodes);
    const auto found = MediaSuggestions::candidates(*tree, everywhere);
    ASSERT_EQ(found.size(), 24u);
    EXPECT_EQ(found[1].bytes, 21'129'000u);
    // Of the two of 21,129,000 bytes, the one the walk met first comes first.
    const std::int32_t first = *tree->node("/r/v129.mp4");
    const std::int32_t second = *tree->node("/r/tie-a.mov");
    // The expected order is read from the tree's own walk instead of being written down, so the
    // test does not rely on the order in which makeTree arranges its nodes.
    std::vector<std::string> expectedTop;
    tree->forEachFile(0, [&](std::int32_t node) {
        if (node == first || node == second)
            expectedTop.push_back(tree->path(node));
    });
    EXPECT_EQ((std::vector<std::string> { found[0].path, found[1].path }), expectedTop);
    // The tied pair fills places 0 and 1, v128 follows at 2, and each further place goes down by
    // one: place 23 is v(128 - 21) = v107.
    EXPECT_EQ(found[23].path, "/r/v107.mp4");
}

TEST(MediaSuggestions, ConfirmedTakesTheFirstEightTheMediaCheckAccepts)
{
    std::vector<MediaSuggestions::Suggestion> candidates;
    // Sizes fall by one byte per file, so the list is already in the order candidates returns,
    // largest first.
    for (int index = 0; index < 24; ++index)
        candidates.push_back({ "/r/" + std::to_string(index) + ".mp4", 50'000'000u - index });
    // Records each path the check is asked about, which shows how far down the list the search
    // went.
    std::vector<std::string> asked;
    const auto accepted = MediaSuggestions::confirmed(candidates, [&](const std::string& path) {
        asked.push_back(path);
        return path != "/r/1.mp4" && path != "/r/4.mp4"; // named like videos, but holding none
    });
    EXPECT_EQ(paths(accepted),
        (std::vector<std::string> { "/r/0.mp4", "/r/2.mp4", "/r/3.mp4", "/r/5.mp4", "/r/6.mp4", "/r/7.mp4",
            "/r/8.mp4", "/r/9.mp4" }));
    // Eight accepted and two refused, 1 and 4, make ten questions. Going on would open files whose
    // answer could no longer matter.
    EXPECT_EQ(asked.size(), 10u); // no file past the eighth accepted is opened

    EXPECT_TRUE(MediaSuggestions::confirmed(candidates, [](const std::string&) { return false; }).empty());

    std::stop_source stop;
    // The stop is requested before the call, so even a check that accepts everything yields
    // nothing.
    stop.request_stop();
    EXPECT_TRUE(MediaSuggestions::confirmed(candidates, everywhere, stop.get_token()).empty());
}

} // namespace
} // namespace spacehound
