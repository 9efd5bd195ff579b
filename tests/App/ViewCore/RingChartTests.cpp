/*
 * Checks the arithmetic behind the ring and bar charts: how amounts become arcs and pieces, how
 * highlights and springs change their look, and how a volume's capacity is split into slices. Arcs
 * are computed first and the bracket is derived from them, with an arc's slice index linking it to
 * the id at the same position. Arc bounds are fractions of one full turn, while radii and bar
 * pieces are lengths in the coordinates of the view. The tests share helpers and constants but no
 * changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "App/ViewCore/DiskBar.hpp"
#include "App/ViewCore/DiskBreakdown.hpp"
#include "App/ViewCore/RingChart.hpp"

namespace spacehound {
namespace {

using Ids = std::set<std::string, std::less<>>;

// Slice indexes must match exactly, but the bounds come from sums and divisions, so they may
// differ by 1e-12.
void expectSegments(const std::vector<RingSegment>& actual, const std::vector<RingSegment>& expected)
{
    // The count is asserted before the loop because the loop indexes both lists. A failed
    // assertion returns from this helper alone; the calling test carries on with its next check.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(actual[index].slice, expected[index].slice);
        EXPECT_NEAR(actual[index].start, expected[index].start, 1e-12);
        EXPECT_NEAR(actual[index].end, expected[index].end, 1e-12);
    }
}

TEST(RingChart, ValuesBelowOneFillOnlyTheirShareAndBadValuesGetNoArc)
{
    // The sum, 0.5, is below 1, so the values are divided by 1 instead: the arcs end at 0.5 and
    // half the ring stays open.
    expectSegments(
        RingChart::segments(std::vector<double> { 0.2, 0.3 }, 0), { { 0, 0, 0.2 }, { 1, 0.2, 0.5 } });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Negative, NaN, zero and infinite values are skipped, and they add nothing to the sum either:
    // 3 + 1 = 4, so the first arc ends at 3 / 4 = 0.75. The remaining arcs keep their input
    // positions, 1 and 4, so ids and colours can still be looked up by slice.
    expectSegments(RingChart::segments(std::vector<double> { -5, 3, nan, 0, 1, infinity }, 0),
        { { 1, 0, 0.75 }, { 4, 0.75, 1 } });
    EXPECT_DOUBLE_EQ(RingChart::total(std::vector<double> { -5, 3, nan, 1 }), 4);
    // Without a usable value the total is 1 rather than 0, which keeps it valid as a divisor.
    EXPECT_DOUBLE_EQ(RingChart::total(std::vector<double> { 0, -1 }), 1);
    EXPECT_TRUE(RingChart::segments(std::vector<double> { 0, -1 }, 0.004).empty());
    EXPECT_TRUE(RingChart::segments({}, 0.004).empty());
}

// The gap comes off an arc's end and leaves the next start where it was. The second arc covers
// 0.012 to 0.0241 and is drawn to 0.0241 - 0.004 = 0.0201, yet the third still starts at 0.0241.
// The last arc loses its gap too, ending at 0.996.
TEST(RingChart, TheGapIsCutFromArcsWiderThanThreeGaps)
{
    // 0.012 of the ring is not above three gaps of 0.004: it keeps its width. 0.0121 loses the gap.
    expectSegments(RingChart::segments(std::vector<double> { 0.012, 0.0121, 0.9759 }, 0.004),
        { { 0, 0, 0.012 }, { 1, 0.012, 0.0201 }, { 2, 0.0241, 0.996 } });
}

TEST(RingChart, TheBracketSpansFromTheFirstBracketedStartToTheLastEnd)
{
    const std::vector<std::string> ids { "developer", "kept", "caches", "free" };
    const auto segments = RingChart::segments(std::vector<double> { 1, 1, 1, 1 }, 0);
    // The two bracketed ids hold the first and third quarters. The bracket is one unbroken range,
    // so it also covers "kept" between them.
    const auto bracket = RingChart::bracketRange(segments, ids, Ids { "developer", "caches" });
    ASSERT_TRUE(bracket);
    EXPECT_NEAR(bracket->low, 0, 1e-12);
    EXPECT_NEAR(bracket->high, 0.75, 1e-12);

    const auto zeros = RingChart::segments(std::vector<double> { 0, 0, 5 }, 0);
    // Both bracketed ids have a value of 0 and therefore no arc, so there is nothing to span and
    // the result is empty, not a range of zero width.
    EXPECT_FALSE(
        RingChart::bracketRange(zeros, std::vector<std::string> { "a", "b", "c" }, Ids { "a", "b" }));
    EXPECT_FALSE(RingChart::bracketRange(segments, ids, Ids {}));
}

TEST(RingChart, HighlightEnlargesOneArcAndDimsTheRest)
{
    const Ids bracketed { "developer" };
    EXPECT_EQ(RingChart::arcEmphasis("developer", std::nullopt), (RingEmphasis { 1, 1 }));
    EXPECT_EQ(RingChart::arcEmphasis("developer", "developer"), (RingEmphasis { 1, 1.025 }));
    EXPECT_EQ(RingChart::arcEmphasis("kept", "developer"), (RingEmphasis { 0.35, 1 }));
    // A highlighted id that matches no arc still counts as a highlight, so the arcs are dimmed as
    // usual.
    EXPECT_EQ(RingChart::arcEmphasis("kept", "nothing"), (RingEmphasis { 0.35, 1 }));
    EXPECT_DOUBLE_EQ(RingChart::bracketOpacity(std::nullopt, bracketed), 1);
    // The bracket keeps full opacity while the highlighted id is one of those it covers, and dims
    // like an arc otherwise.
    EXPECT_DOUBLE_EQ(RingChart::bracketOpacity("developer", bracketed), 1);
    EXPECT_DOUBLE_EQ(RingChart::bracketOpacity("kept", bracketed), 0.35);
}

// A change of highlight sets off from the look the arcs had, also halfway through another change.
TEST(RingChart, AChangeOfHighlightBlendsFromTheLookBefore)
{
    const RingEmphasis dimmed { 0.35, 1 };
    const RingEmphasis enlarged { 1, 1.025 };
    // Both ends are compared exactly, so a finished blend must equal its target without rounding
    // residue.
    EXPECT_EQ(RingChart::blend(dimmed, enlarged, 0), dimmed);
    EXPECT_EQ(RingChart::blend(dimmed, enlarged, 1), enlarged);
    // Opacity and scale are blended separately and linearly: 0.35 + 0.65 * 0.5 = 0.675 and 1 +
    // 0.025 * 0.5 = 1.0125.
    const RingEmphasis halfway = RingChart::blend(dimmed, enlarged, 0.5);
    EXPECT_DOUBLE_EQ(halfway.opacity, 0.675);
    EXPECT_DOUBLE_EQ(halfway.scale, 1.0125);
}

// Each spring the views move on starts at 0, rises at once, passes 1 by little, and stays within a
// thousandth of 1 from its settle time on; a critically damped one never passes 1.
TEST(Spring, StartsAtZeroAndSettlesAtOneByItsSettleTime)
{
    for (const Spring spring :
        { RingChart::appearSpring, RingChart::highlightSpring, Spring { 0.62, 0.9 }, Spring { 0.5, 1 } }) {
        SCOPED_TRACE(spring.response);
        EXPECT_EQ(spring.progress(0), 0);
        // Time before the start counts as the start, so a negative elapsed time cannot give a
        // negative progress.
        EXPECT_EQ(spring.progress(-1), 0);
        EXPECT_GT(spring.progress(0.02), 0);
        EXPECT_LT(spring.progress(0.02), spring.progress(0.05));
        const double settle = spring.settleSeconds();
        // The settle time must lie between one and three times the response, so an animation
        // stopped at that time neither breaks off early nor runs on long after it looks finished.
        EXPECT_GT(settle, spring.response);
        EXPECT_LT(settle, 3 * spring.response);
        // Sampling goes two seconds past the settle time in steps of 5 ms, to catch a late swing
        // that would leave the tolerance again.
        for (double seconds = 0; seconds < settle + 2; seconds += 0.005) {
            // A damping fraction below 1 may overshoot, but must stay under 1.01; at 1 the
            // progress must remain strictly below 1.
            EXPECT_LT(spring.progress(seconds), spring.dampingFraction < 1 ? 1.01 : 1.0) << seconds;
            if (seconds >= settle) {
                EXPECT_NEAR(spring.progress(seconds), 1, 0.001) << seconds;
            }
        }
    }
}

TEST(RingGeometry, TheRingMakesRoomForTheBracketAndFitsTheLargestSquare)
{
    // Half of 250 is 125. With the bracket on, its width of 12 and the distance of 4 are taken off
    // first, so the ring lies between 109 and 79. The bracket radius, 119, is the middle of the
    // outermost 12 points: 125 - 6.
    const RingGeometry hero = RingGeometry::of({ 0, 0, 250, 250 }, { 30, 12, 4, true });
    EXPECT_DOUBLE_EQ(hero.outerRadius, 125 - 16);
    EXPECT_DOUBLE_EQ(hero.innerRadius, 125 - 16 - 30);
    EXPECT_DOUBLE_EQ(hero.bracketRadius, 119);
    // The shorter side sets the radius, 54 / 2 = 27, and the centre includes the rectangle's
    // offset: 10 + 300 / 2 = 160. Without a bracket no room is set aside.
    const RingGeometry wide = RingGeometry::of({ 10, 0, 300, 54 }, { 9, 12, 4, false });
    EXPECT_EQ(wide.center, (ChartPoint { 160, 27 }));
    EXPECT_DOUBLE_EQ(wide.outerRadius, 27);
    EXPECT_DOUBLE_EQ(wide.innerRadius, 18);
    // A ring thickness of 100 exceeds the radius of 27. The inner radius stops at 0, so the arcs
    // become full wedges instead of getting a negative radius.
    const RingGeometry wedges = RingGeometry::of({ 0, 0, 54, 54 }, { 100, 12, 4, false });
    EXPECT_DOUBLE_EQ(wedges.innerRadius, 0);
}

// One volume with its reclaimable bytes, followed by the expected split. The expected categories
// form a vector because their order matters, whereas the input map has an order of its own.
struct BreakdownCase {
    const char* name;
    std::optional<VolumeInfo> volume;
    std::map<ReclaimCategory, std::uint64_t> bytes;
    std::vector<std::pair<ReclaimCategory, std::uint64_t>> perCategory;
    std::uint64_t kept;
    std::uint64_t purgeable;
    std::uint64_t free;
};

VolumeInfo volumeOf(std::uint64_t total, std::uint64_t available, std::uint64_t important)
{
    VolumeInfo volume;
    volume.totalCapacity = total;
    volume.availableCapacity = available;
    volume.availableForImportantUsage = important;
    return volume;
}

TEST(DiskBreakdown, SplitsTheVolumeInRingOrderAndCutsWhatDoesNotFit)
{
    using C = ReclaimCategory;
    constexpr std::uint64_t GB = 1'000'000'000;
    // Used space is total minus available, and purgeable is the important-usage figure minus
    // available. In the worked example that is 400 GB and 30 GB; taking off 71 GB of categories
    // leaves 299 GB kept. Purgeable is served first, then the categories in ring order, and kept
    // gets the rest. With 10 bytes used, developer takes 8, caches the last 2 of its 5, and logs
    // 0. A category cut to 0 keeps its entry, while one that starts at 0, or the user's own picks,
    // gets none.
    const std::vector<BreakdownCase> cases {
        { "worked example", volumeOf(500 * GB, 100 * GB, 130 * GB),
            { { C::caches, 20 * GB }, { C::developer, 50 * GB }, { C::logs, 1 * GB }, { C::trash, 0 } },
            { { C::developer, 50 * GB }, { C::caches, 20 * GB }, { C::logs, 1 * GB } }, 299 * GB, 30 * GB,
            100 * GB },
        { "no volume", std::nullopt, { { C::logs, 5 } }, { { C::logs, 0 } }, 0, 0, 0 },
        { "nothing to reclaim", volumeOf(100, 40, 40), {}, {}, 60, 0, 40 },
        { "only picks", volumeOf(100, 40, 40), { { C::userSelected, 30 } }, {}, 60, 0, 40 },
        { "purgeable above used", volumeOf(100, 40, 200), { { C::caches, 5 } }, { { C::caches, 0 } }, 0, 60,
            40 },
        { "available above total", volumeOf(10, 40, 40), {}, {}, 0, 0, 40 },
        { "cut in ring order", volumeOf(20, 10, 10),
            { { C::caches, 5 }, { C::developer, 8 }, { C::logs, 3 } },
            { { C::developer, 8 }, { C::caches, 2 }, { C::logs, 0 } }, 0, 0, 10 },
    };
    for (const BreakdownCase& each : cases) {
        SCOPED_TRACE(each.name);
        const DiskBreakdown breakdown = DiskBreakdown::build(each.volume, each.bytes);
        EXPECT_EQ(breakdown.perCategory, each.perCategory);
        EXPECT_EQ(breakdown.kept, each.kept);
        EXPECT_EQ(breakdown.purgeable, each.purgeable);
        EXPECT_EQ(breakdown.free, each.free);
        // The reclaimable sum is built from the amounts after cutting: 8 + 2 + 0 = 10 in the last
        // case, not the 16 passed in.
        std::uint64_t reclaimable = 0;
        for (const auto& entry : each.perCategory)
            reclaimable += entry.second;
        EXPECT_EQ(breakdown.reclaimable, reclaimable);
        // Three fixed slices follow the categories even when their amounts are 0, so they can be
        // addressed from the end. The count is asserted first because the tail iterator depends on
        // it.
        ASSERT_EQ(breakdown.slices.size(), each.perCategory.size() + 3);
        const auto tail = breakdown.slices.end() - 3;
        EXPECT_EQ(tail[0].id, "kept");
        EXPECT_EQ(tail[1].id, "purgeable");
        EXPECT_EQ(tail[2].id, "free");
        EXPECT_EQ(tail[1].detail, each.purgeable == 0 ? "0 bytes" : tail[1].detail);
    }
}

TEST(DiskBreakdown, SlicesCarryTheCategoryIdsTitlesColoursAndSizes)
{
    constexpr std::uint64_t GB = 1'000'000'000;
    const DiskBreakdown breakdown = DiskBreakdown::build(
        volumeOf(500 * GB, 100 * GB, 130 * GB), { { ReclaimCategory::oldDownloads, 1'500'000'000 } });
    const RingSlice& first = breakdown.slices.front();
    EXPECT_EQ(first.id, "oldDownloads");
    EXPECT_EQ(first.label, "Old downloads & files");
    EXPECT_EQ(first.detail, "1.5 GB");
    EXPECT_EQ(first.color, ChartFill::ofCategory(ReclaimCategory::oldDownloads));
    EXPECT_DOUBLE_EQ(first.value, 1.5e9);
    EXPECT_EQ(breakdown.slices[1].label, "Kept");
    EXPECT_EQ(breakdown.slices[1].color, ChartFill::ofKind(ChartFill::Kind::kept));
    EXPECT_EQ(breakdown.slices[3].label, "Free");

    // Amounts above 2^63 stay positive.
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // The largest 64-bit value is about 1.845e19. Passing it through a signed integer on the way
    // to double would make it negative.
    const DiskBreakdown huge
        = DiskBreakdown::build(volumeOf(most, 0, 0), { { ReclaimCategory::trash, most } });
    EXPECT_GT(huge.slices.front().value, 1.8e19);
}

TEST(DiskBar, PiecesAreProportionalWithTwoPointsBetweenThem)
{
    // One byte is 200 / 100 = 2 wide here. The first piece gets 100 less the gap of 2, so it ends
    // at 98 and the second starts at 100. Widths follow the total of 100, not the used 80.
    const auto pieces = DiskBar::pieces(std::vector<std::uint64_t> { 50, 20, 0 }, 100, 80, 200, 22);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], (ChartRect { 0, 0, 98, 22 }));
    EXPECT_EQ(pieces[1], (ChartRect { 100, 0, 38, 22 }));
    EXPECT_EQ(pieces[2], (ChartRect { 140, 0, 2, 22 })); // the smallest piece is still 2 wide
    EXPECT_EQ(DiskBar::pieceAt(pieces, { 99, 5 }), std::nullopt); // the gap
    EXPECT_EQ(DiskBar::pieceAt(pieces, { 100, 5 }), 1u);
    EXPECT_EQ(DiskBar::pieceAt(pieces, { 150, 5 }), std::nullopt); // the free part
}

TEST(DiskBar, SegmentsAboveTheUsedSpaceStillFitTheBar)
{
    // 90 in segments but only 50 used: the total becomes free + segments = 50 + 90.
    const auto pieces = DiskBar::pieces(std::vector<std::uint64_t> { 70, 20 }, 100, 50, 140, 10);
    // The enlarged total of 140 matches the bar's width, so a byte is 1 wide and the pieces are 70
    // - 2 and 20 - 2.
    EXPECT_DOUBLE_EQ(pieces[0].width, 68);
    EXPECT_DOUBLE_EQ(pieces[1].x, 70);
    EXPECT_DOUBLE_EQ(pieces[1].width, 18);
    EXPECT_TRUE(DiskBar::pieces({}, 0, 0, 100, 10).empty());
}

TEST(DiskBar, ManyTinyPiecesNeverRunPastTheBar)
{
    // The large amount goes in front, so that it comes before the hundred tiny pieces whose
    // minimum widths push the row too far to the right.
    std::vector<std::uint64_t> bytes(100, 1);
    bytes.insert(bytes.begin(), 1000);
    // By share, a tiny piece would be 600 / 1100, about 0.55 wide. At the minimum of 2 plus a gap
    // of 2, the hundred take 400, which leaves 200 for the wide piece.
    const auto pieces = DiskBar::pieces(bytes, 1100, 1100, 600, 22);
    for (const ChartRect& piece : pieces) {
        EXPECT_GE(piece.width, 0);
        EXPECT_LE(piece.maxX(), 600 + 1e-9);
    }
    EXPECT_NEAR(pieces.back().maxX(), 600, 1e-9); // the wide piece gave up exactly the excess
    EXPECT_GT(pieces[0].width, DiskBar::minimumWidth);
    // Too narrow even for the minimums: cut at the bar's end.
    for (const ChartRect& piece : DiskBar::pieces(bytes, 1100, 1100, 100, 22)) {
        // The minimums and gaps need 400 but the bar has 100, so pieces past the end may shrink to
        // 0 but must not turn negative.
        EXPECT_GE(piece.width, 0);
        EXPECT_LE(piece.maxX(), 100);
    }
}

} // namespace
} // namespace spacehound
