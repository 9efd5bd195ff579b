/*
 * Checks the functions that turn installed apps, launch items and usage readings into row orders,
 * display texts and chart geometry. The list functions return positions in the vector they were
 * given, which namesAt turns into names so that an expected order can be read directly. Apps come
 * from the small builders below, and each test makes its own data, so the tests can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <map>

#include "App/ViewCore/AppLists.hpp"
#include "App/ViewCore/AppTexts.hpp"
#include "App/ViewCore/UsageChart.hpp"

namespace spacehound {
namespace {

ItemStats sized(std::uint64_t allocated)
{
    ItemStats stats;
    stats.allocatedSize = allocated;
    return stats;
}

// With measured false, bundleStats stays unset, which is different from a measured size of 0. Each
// number in leftovers becomes one support file of that size, and they all share one path because
// these tests look only at the sizes.
InstalledApp app(
    std::string name, std::uint64_t bundle, std::vector<std::uint64_t> leftovers = {}, bool measured = true)
{
    InstalledApp made;
    // The path has to be built before the next statement moves the name away.
    made.path = "/Applications/" + name + ".app";
    made.name = std::move(name);
    if (measured)
        made.bundleStats = sized(bundle);
    for (const std::uint64_t size : leftovers)
        made.leftovers.push_back({ "/x", LeftoverLocation::caches, "id", sized(size) });
    return made;
}

// The order must come from this same vector: the positions are used unchecked, and adding or
// removing an app in between would make them point at others.
std::vector<std::string> namesAt(const std::vector<InstalledApp>& apps, const std::vector<std::size_t>& order)
{
    std::vector<std::string> names;
    for (const std::size_t at : order)
        names.push_back(apps[at].name);
    return names;
}

TEST(AppLists, TheAppsListSortsByTotalKeepingTheModelsOrderAndFiltersByNameOnly)
{
    // The totals are bundle plus leftovers: Gamma 300, Alpha 100 + 50, Beta 10 + 140, Émile 5.
    // Delta and Echo have no measurement and so no total to compare.
    std::vector<InstalledApp> apps { app("Alpha", 100, { 50 }), app("Beta", 10, { 140 }), app("Gamma", 300),
        app("Delta", 0, {}, false), app("Echo", 0, {}, false), app("Émile", 5) };
    // Gamma's identifier now contains "alpha", so the "ALP" filter below would also return Gamma
    // if identifiers were searched.
    apps[2].bundleID = "com.example.alpha";
    // Alpha and Beta have the same total, 150: the model's order stays; unmeasured apps stay last in order.
    EXPECT_EQ(namesAt(apps, AppLists::visibleApps(apps, "")),
        (std::vector<std::string> { "Gamma", "Alpha", "Beta", "Émile", "Delta", "Echo" }));
    EXPECT_EQ(namesAt(apps, AppLists::visibleApps(apps, "ALP")), (std::vector<std::string> { "Alpha" }));
    // The capital É is outside ASCII, so ignoring case byte by byte would not find this name.
    EXPECT_EQ(namesAt(apps, AppLists::visibleApps(apps, "émi")), (std::vector<std::string> { "Émile" }));
    // Neither the bundle identifier nor the path is matched, and the filter is not trimmed.
    EXPECT_TRUE(AppLists::visibleApps(apps, "com.example").empty());
    // This word is in the path of every app here but in none of the names.
    EXPECT_TRUE(AppLists::visibleApps(apps, "Applications").empty());
    EXPECT_TRUE(AppLists::visibleApps(apps, " alpha").empty());
    EXPECT_TRUE(AppLists::visibleApps(apps, "zzz").empty());

    // A measurement that arrives moves its app up.
    apps[3].bundleStats = sized(1000);
    // Delta's 1000 now beats Gamma's 300. The order belongs to the moment of the call and has to
    // be asked for again after sizes change.
    EXPECT_EQ(namesAt(apps, AppLists::visibleApps(apps, "")).front(), "Delta");
}

TEST(AppLists, UpdateRowsLeaveOutApplesAppsAndSortByState)
{
    std::vector<InstalledApp> apps { app("A", 1), app("B", 1), app("C", 1), app("D", 1), app("E", 1),
        app("F", 1), app("G", 1) };
    apps[1].isApple = true;
    // B and G have no entry. B is dropped as an Apple app anyway, while G shows what happens to an
    // app whose state is not known yet.
    const std::map<std::string, UpdateStatus> states {
        { apps[0].path, UpdateStatus::noFeed() },
        { apps[2].path, UpdateStatus::upToDate("1") },
        { apps[3].path, UpdateStatus::managedByAppStore() },
        { apps[4].path, UpdateStatus::available("2") },
        { apps[5].path, UpdateStatus::checking() },
    };
    // The pointer leads into the map, so it is good only while the map lives and the entry stays;
    // null means that there is no state for this path.
    const auto lookup = [&states](const std::string& path) -> const UpdateStatus* {
        const auto found = states.find(path);
        return found == states.end() ? nullptr : &found->second;
    };
    // The order is available, checking, up to date, managed by the App Store, no feed, and last
    // the app without a state. The apps are listed in another order above, so keeping the input
    // order would fail.
    EXPECT_EQ(namesAt(apps, AppLists::updateRows(apps, lookup)),
        (std::vector<std::string> { "E", "F", "C", "D", "A", "G" }));
}

TEST(AppLists, LoginSectionsFollowTheScopesAndHideApplesLabels)
{
    const auto item = [](std::string label, LaunchItem::Scope scope) {
        return LaunchItem { std::move(label), "/e/" + label + ".desktop", std::nullopt, scope };
    };
    // The hidden prefix includes the dot after "apple", which is why "com.applesauce" stays. A
    // system item comes first in the input although the user section must come first in the
    // result, and "com.applesauce" before "Backup" shows that items are not sorted by label.
    const auto sections = AppLists::loginSections({ item("com.apple.hidden", LaunchItem::Scope::systemAgent),
        item("com.applesauce", LaunchItem::Scope::userAgent), item("Zeal", LaunchItem::Scope::systemAgent),
        item("Backup", LaunchItem::Scope::userAgent) });
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].scope, LaunchItem::Scope::userAgent);
    ASSERT_EQ(sections[0].items.size(), 2u);
    EXPECT_EQ(sections[0].items[0].label, "com.applesauce");
    EXPECT_EQ(sections[0].items[1].label, "Backup");
    EXPECT_EQ(sections[1].items.size(), 1u);
    // A scope left with nothing has no section.
    EXPECT_EQ(AppLists::loginSections({ item("com.apple.x", LaunchItem::Scope::systemAgent) }).size(), 0u);
}

TEST(AppTexts, PageAndDetailTexts)
{
    // While measuring, the text shows progress and leaves out the size; afterwards it shows the
    // count and size.
    EXPECT_EQ(AppTexts::subtitle(true, 0, 0, "0 bytes"), "Measuring 0 of 0 apps…");
    EXPECT_EQ(
        AppTexts::subtitle(false, 1, 1, "2.5 MB"), "1 apps using 2.5 MB, including their support files");

    InstalledApp plain = app("Plain", 1);
    // Missing parts are left out together with their separator, so an app without version,
    // identifier or store mark gets an empty text, not a lone dot.
    EXPECT_EQ(AppTexts::rowCaption(plain), "");
    EXPECT_EQ(AppTexts::detailSubtitle(plain), "");
    plain.isAppStore = true;
    EXPECT_EQ(AppTexts::rowCaption(plain), "App Store");
    plain.version = "2.1";
    plain.bundleID = "com.example.Plain";
    EXPECT_EQ(AppTexts::rowCaption(plain), "2.1 · App Store");
    EXPECT_EQ(AppTexts::detailSubtitle(plain), "Version 2.1 · com.example.Plain");
    EXPECT_EQ(AppTexts::supportHeading("Plain"), "Files Plain keeps elsewhere");
    EXPECT_EQ(AppTexts::itemCount(1), "1 item");

    EXPECT_EQ(AppTexts::place(LeftoverLocation::systemCaches), "Caches (all users)");
    EXPECT_EQ(AppTexts::place(LeftoverLocation::cacheHome), "Caches");
    EXPECT_EQ(AppTexts::place(LeftoverLocation::flatpakData), "App data");
    // Going through allCases makes a newly added location face this check too: it must start
    // checked unless it is named among the three launch locations here.
    for (const LeftoverLocation location : LeftoverLocations::allCases) {
        const bool agent = location == LeftoverLocation::launchAgents
            || location == LeftoverLocation::systemLaunchAgents
            || location == LeftoverLocation::systemLaunchDaemons;
        EXPECT_EQ(AppTexts::startsUnchecked(location), agent) << rawValue(location);
    }
}

TEST(AppTexts, UsageReadingsRoundHalvesAwayFromZero)
{
    // 12.5 and 0.5 tell the rounding rules apart: rounding halves to the even number would give
    // 12% and 0%. The value 250.2 shows that readings above 100 are not capped.
    const std::vector<std::pair<double, std::string>> cpu { { 12.5, "13%" }, { 12.49, "12%" }, { 0, "0%" },
        { 0.5, "1%" }, { 250.2, "250%" } };
    for (const auto& [value, text] : cpu)
        EXPECT_EQ(AppTexts::cpuLabel(value), text) << value;
    EXPECT_EQ(AppTexts::latestReading(12.5, "45 MB"), "13% CPU · 45 MB memory");
    EXPECT_EQ(AppTexts::usageHeading("Editor"), "While Editor runs");
    EXPECT_EQ(AppTexts::memoryLabel(0, "."), "0");
    // A negative reading is shown like zero, without a unit.
    EXPECT_EQ(AppTexts::memoryLabel(-3, "."), "0");
    // The second argument is the decimal separator, and units are decimal: 2,500,000 bytes are 2.5
    // MB.
    EXPECT_EQ(AppTexts::memoryLabel(2500000.9, ","), "2,5 MB");
    EXPECT_EQ(AppTexts::memoryLabel(1, "."), "1 byte");
}

TEST(AppTexts, TabTexts)
{
    EXPECT_EQ(AppTexts::leftoversHeader(3, "12 MB"),
        "Support files from 3 apps that aren't installed anymore · 12 MB. Check that you don't use them "
        "before "
        "cleaning up.");
    EXPECT_EQ(AppTexts::leftoverDetail(
                  { "/h/.var/app/org.gone", LeftoverLocation::flatpakData, "org.gone", std::nullopt }),
        "App data · org.gone");
    EXPECT_EQ(AppTexts::addToCleanup(0), "Add 0 to Cleanup");
    EXPECT_EQ(AppTexts::installedVersion(std::nullopt), "");
    EXPECT_EQ(AppTexts::installedVersion("1.2"), "Installed 1.2");
    EXPECT_EQ(AppTexts::versionAvailable("3.0"), "Version 3.0 available");
    EXPECT_EQ(AppTexts::openToUpdate("Editor"), "Open Editor to install its update");
    EXPECT_EQ(AppTexts::updatedBy("Flatpak"), "Updated by Flatpak");

    LaunchItem item { "Backup", "/e/backup.desktop", "/usr/bin/backup-daemon" };
    // Only the last part of the program's path is shown.
    EXPECT_EQ(AppTexts::launchItemDetail(item), "backup-daemon · Runs at login");
    item.keepAlive = true;
    EXPECT_EQ(AppTexts::launchItemDetail(item), "backup-daemon · Runs at login · Stays running");
    // With no program and both closing flags false, no part is left to join, so the text is empty.
    item = { "Bare", "/e/bare.desktop", std::nullopt, LaunchItem::Scope::userAgent, false, false };
    EXPECT_EQ(AppTexts::launchItemDetail(item), "");
}

TEST(UsageChart, AxisValuesAreRoundAndReachTheMaximum)
{
    struct Case {
        double maximum;
        double minimumStep;
        std::vector<double> values;
    };
    // The results fit a step of at least a third of the maximum, rounded up to 1, 2 or 5 times a
    // power of ten and never below minimumStep. For 37, a third is about 12.3, so the step is 20
    // and the axis ends at 40; for 123e6 it is 41e6, so the step is 50e6. Zero and negative maxima
    // still give an axis from 0 to 1.
    const std::vector<Case> cases {
        { 37, 1, { 0, 20, 40 } },
        { 100, 1, { 0, 50, 100 } },
        { 0.3, 1, { 0, 1 } },
        { 0, 1, { 0, 1 } },
        { -5, 1, { 0, 1 } },
        { 123e6, 1, { 0, 50e6, 100e6, 150e6 } },
        { 7, 1, { 0, 5, 10 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageChart::axisValues(c.maximum, 3, c.minimumStep), c.values) << c.maximum;
}

TEST(UsageChart, TheOldestPointSitsAtTheLeadingEdgeAndTheAreaClosesOnTheBaseline)
{
    const ChartRect bounds { 0, 0, 240, 102 };
    // The 40 reserves label width, leaving 240 - 40 = 200 for the plot, and 6 is kept free above
    // and below, so the height is 102 - 12 = 90. The times span 3, so the reading at 101 lies a
    // third of the way across; its value 20 is half of the axis top 40, which puts it at 96 - 45 =
    // 51.
    const auto frame = UsageChart::layout({ { 100, 0 }, { 101, 20 }, { 103, 40 } }, bounds, 40, 3, 1);
    EXPECT_EQ(frame.plot, (ChartRect { 0, 6, 200, 90 }));
    ASSERT_EQ(frame.line.size(), 3u);
    EXPECT_EQ(frame.line[0], (ChartPoint { 0, 96 }));
    EXPECT_DOUBLE_EQ(frame.line[1].x, 200.0 / 3);
    EXPECT_DOUBLE_EQ(frame.line[1].y, 51);
    EXPECT_EQ(frame.line[2], (ChartPoint { 200, 6 }));
    // The three line points are followed by two corners on the baseline, right then left, which
    // close the shape.
    ASSERT_EQ(frame.area.size(), 5u);
    EXPECT_EQ(frame.area[3], (ChartPoint { 200, 96 }));
    EXPECT_EQ(frame.area[4], (ChartPoint { 0, 96 }));
    ASSERT_EQ(frame.ticks.size(), 3u);
    // Ticks run from the bottom up, and y grows downwards, so value 0 has the larger y.
    EXPECT_EQ(frame.ticks.front(), (UsageChart::Tick { 0, 96 }));
    EXPECT_EQ(frame.ticks.back(), (UsageChart::Tick { 40, 6 }));

    // One reading, or none, draws no area; a reading that is not a number counts as 0.
    const auto single = UsageChart::layout({ { 5, std::nan("") } }, bounds, 40, 3, 1);
    // A lone reading sits at the right edge, where the newest one belongs, and there is no time
    // span to divide by.
    EXPECT_EQ(single.line, (std::vector<ChartPoint> { { 200, 96 } }));
    EXPECT_TRUE(single.area.empty());
    EXPECT_TRUE(UsageChart::layout({}, bounds, 40, 3, 1).line.empty());
    // Bounds too small for the labels leave an empty plot, not a negative one.
    EXPECT_EQ(UsageChart::layout({}, { 0, 0, 10, 4 }, 40, 3, 1).plot.width, 0);
}

} // namespace
} // namespace spacehound
