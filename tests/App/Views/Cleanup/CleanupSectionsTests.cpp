// The suggestions page's arrangement and texts, and the keyed lists that carry them to the views, without
// a window: section order by lasting bytes, check states, summary lines, lasting notes, the row cap, and
// lists that update rows in place.
#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CountFormatter.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/ViewCore/CleanupSections.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "App/Views/Suggestions/CleanupViewModel.hpp"
#include "App/Views/Suggestions/SuggestionRowList.hpp"
#include "CleanupRules/RuleBook.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {

namespace {

using Group = CleanupModel::Group;

// Sets the path, the allocated size and whether it is report-only; the rest keeps its defaults, so
// a test adds a project or detail itself.
CleanupCandidate candidate(const std::string& path, std::uint64_t bytes, bool reportOnly = false)
{
    CleanupCandidate made;
    made.path = path;
    made.stats.allocatedSize = bytes;
    made.reportOnly = reportOnly;
    return made;
}

// The rule's id doubles as its title. A result with a note and no candidates is how the tests
// describe a place that could not be checked.
RuleResult result(const std::string& ruleID, std::vector<CleanupCandidate> candidates,
    std::optional<std::string> note = std::nullopt)
{
    RuleResult made;
    made.rule.id = ruleID;
    made.rule.title = ruleID;
    made.candidates = std::move(candidates);
    made.note = std::move(note);
    return made;
}

Group group(const std::string& title, ReclaimCategory category, std::vector<RuleResult> results)
{
    return { title, category, std::move(results) };
}

// A group of one rule whose candidates are sized `sizes`, under /<title>/.
Group sized(const std::string& title, ReclaimCategory category, std::vector<std::uint64_t> sizes)
{
    // For example, "npm" with { 600 } gives one candidate "/npm/0" of 600 bytes under the rule
    // "npm-rule". The lasting-space lookups below use that rule id as their key.
    std::vector<CleanupCandidate> candidates;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        candidates.push_back(candidate("/" + title + "/" + std::to_string(i), sizes[i]));
    return group(title, category, { result(title + "-rule", candidates) });
}

// By default one item was measured, at day 1, so the summary counts as real history. Tests of
// missing measurements pass 0 for both.
LastingSpace::Summary summary(
    std::uint64_t freed, std::uint64_t cameBack, std::int64_t measured = 1, std::int64_t latestDay = 1)
{
    LastingSpace::Summary made;
    made.freed = freed;
    made.cameBack = cameBack;
    made.measuredItems = measured;
    made.latestDay = latestDay;
    return made;
}

// The returned function keeps its own copy of the map, so it may outlive the argument. A rule that
// is not in the map has no history, which differs from a summary of zeros.
LastingLookup lookup(std::map<std::string, LastingSpace::Summary> summaries)
{
    return [summaries](const std::string& ruleID) -> std::optional<LastingSpace::Summary> {
        const auto found = summaries.find(ruleID);
        return found == summaries.end() ? std::nullopt : std::optional(found->second);
    };
}

// Writes each section as one string, such as "caches: browser thumbnails", so a single comparison
// checks the order of the sections and of the groups inside them.
std::vector<std::string> titles(const std::vector<CleanupSectionData>& sections)
{
    std::vector<std::string> result;
    for (const CleanupSectionData& section : sections) {
        result.push_back(section.id + ":");
        for (const Group& member : section.groups)
            result.back() += " " + member.title;
    }
    return result;
}

// Uses the default locale, which initTestCase() sets to US English; 1204 becomes "1,204".
std::string grouped(std::int64_t count)
{
    return QLocale().toString(static_cast<qlonglong>(count)).toStdString();
}

// Whether the suggestions page's presenter lists a group of this title.
bool showsGroup(CleanupViewModel& presenter, const QString& title)
{
    // A negative index means that no group row has this key.
    return presenter.rows()->indexOf(SuggestionRowList::Kind::group, title) >= 0;
}

// Asks the model itself, so a test can tell "not analysed yet" from "analysed, but the page did
// not follow".
bool analysisHasGroup(const AppModel& app, const std::string& title)
{
    return std::ranges::any_of(
        app.cleanup()->groups(), [&](const CleanupModel::Group& group) { return group.title == title; });
}

} // namespace

// Stands in for the desktop's handlers of the schemes a test registers it for.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    // Keeps the order and any repeats, so a link opened twice would show up in a comparison.
    QStringList opened;

public Q_SLOTS:
    // QDesktopServices calls this by its name with the address, so it must stay a slot that takes
    // one QUrl.
    void open(const QUrl& url) { opened.append(url.toString()); }
};

class CleanupSectionsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the first test. The expected texts have commas between thousands,
    // which would fail under the locale of some machines.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The window keeps the page's presenter from before the first analysis: what it shows follows every
    // analysis after that (the model announces an analysis before it regroups it).
    void thePresenterFollowsEveryAnalysis()
    {
        // Declared before the app model, so it is destroyed after it and the home exists for as
        // long as the model may read it.
        const test::TemporaryHome home;
        test::makeFolder(home.home() + "/Downloads");
        test::writeFile(home.home() + "/Downloads/old-installer.zip", std::string(200'000, 'z'));
        // The age is set after the write, which would otherwise make the file new again.
        test::backdate(home.home() + "/Downloads/old-installer.zip", 200);
        AppSettings().setHasCompletedOnboarding(true);
        AppModel app;
        // The presenter is attached before any analysis has ended, as in the window.
        CleanupViewModel presenter;
        presenter.setApp(&app);
        // Waits for the first analysis to end, so the scan below leads to a later one and the
        // presenter has to replace what it already shows.
        QTRY_VERIFY_WITH_TIMEOUT(app.cleanup()->hasAnalysis() && !app.cleanup()->isAnalyzing(), 60'000);

        app.scanHome();
        QTRY_VERIFY_WITH_TIMEOUT(analysisHasGroup(app, "Downloads"), 60'000);
        // Checked at once, without another wait: as soon as the model has the group, the page must
        // list it too.
        QVERIFY(showsGroup(presenter, "Downloads"));
    }

    // A section's place depends on the bytes expected to stay free, summed over its groups: each
    // group's size less the share that came back last time. The same measure orders the groups
    // inside a section, and the section that needs access stays last.
    void sectionsFollowTheSpaceThatStaysFree()
    {
        using C = ReclaimCategory;
        // Largest first, as the model lists them.
        const std::vector<Group> groups {
            sized("npm", C::developer, { 600 }),
            sized("logs", C::logs, { 500 }),
            sized("browser", C::caches, { 300 }),
            group("mail", C::mailAttachments,
                { result("mail-rule", {}, "Needs Full Disk Access to check everything") }),
            sized("thumbnails", C::caches, { 200 }),
            sized("downloads", C::oldDownloads, { 100 }),
        };
        // Without history everything counts at full size.
        QCOMPARE(titles(CleanupSections::build(groups, {})),
            (std::vector<std::string> { "developer: npm", "logs: logs", "caches: browser thumbnails",
                "oldDownloads: downloads", "needs-access: mail" }));
        // npm's space came back in full, more came back than browser freed (counts 0, no failure), and
        // a summary that freed nothing counts at full size.
        const auto lasting
            = lookup({ { "npm-rule", summary(1000, 1000) }, { "browser-rule", summary(10, 50) },
                { "logs-rule", summary(0, 0) }, { "thumbnails-rule", summary(100, 25) } });
        // 1,000 of 1,000 bytes came back, so nothing of the 600 is expected to last.
        QCOMPARE(CleanupSections::lastingBytes(groups[0], lasting), 0u);
        // 50 bytes came back for 10 freed. The share is held at the whole, so the result is 0 and
        // not a negative number wrapped round in an unsigned type.
        QCOMPARE(CleanupSections::lastingBytes(groups[2], lasting), 0u);
        // A quarter came back (25 of 100), so three quarters of 200 remain.
        QCOMPARE(CleanupSections::lastingBytes(groups[4], lasting), 150u);
        // The sections now weigh 500 for logs, 0 + 150 for caches, 100 for downloads, which have
        // no history, and 0 for developer. Thumbnails pass browser within their section for the
        // same reason.
        QCOMPARE(titles(CleanupSections::build(groups, lasting)),
            (std::vector<std::string> { "logs: logs", "caches: thumbnails browser", "oldDownloads: downloads",
                "developer: npm", "needs-access: mail" }));
        // Equal keys keep the order in which their categories first appear.
        const std::vector<Group> equal { sized("b", C::logs, { 100 }), sized("a", C::caches, { 100 }) };
        // Both weigh 100. The logs come first because they were listed first, although the other
        // group's title sorts before theirs.
        QCOMPARE(
            titles(CleanupSections::build(equal, {})), (std::vector<std::string> { "logs: b", "caches: a" }));
    }

    // Covers groups that offer nothing to stage: one that could not be checked and one whose finds
    // are report-only. Both lack a check state, but their line and their lead must tell them
    // apart.
    void theNeedsAccessSectionAndTotals()
    {
        using C = ReclaimCategory;
        // A folder that could not be opened leaves only a note.
        const std::string blocked = "Needs Full Disk Access to check everything";
        const std::vector<Group> onlyNotes { group(
            "mail", C::mailAttachments, { result("m", {}, blocked) }) };
        // The group has a category of its own, yet it is taken out of that section and leaves no
        // empty one behind.
        const auto sections = CleanupSections::build(onlyNotes, {});
        QCOMPARE(sections.size(), 1u);
        QCOMPARE(sections[0].id, std::string("needs-access"));
        QCOMPARE(sections[0].title, std::string("Needs Full Disk Access"));
        QVERIFY(sections[0].needsAccess);
        const GroupStaging none
            = CleanupSections::staging(sections[0].groups[0], [](const std::string&) { return false; });
        // No state means no check box, which is not the same as a box that is off.
        QCOMPARE(none.state, std::nullopt);
        // With nothing found, the note takes the place of the item count.
        QCOMPARE(CleanupSections::summaryLine(sections[0].groups[0], none, std::nullopt, grouped), blocked);
        QCOMPARE(CleanupSections::lead(sections[0].groups[0], none), GroupLead::notChecked);

        // Report-only candidates count in totals and lasting bytes; a place inside another counts once.
        const Group backups = group("backups", C::iosBackups,
            { result("b1", { candidate("/b/one", 700, true), candidate("/b/one/inner", 200, true) }),
                result("b2", { candidate("/c", 100, true) }) });
        const auto withBackups = CleanupSections::build({ backups }, {});
        // 700 + 100: the 200 bytes of "/b/one/inner" are already part of "/b/one".
        QCOMPARE(withBackups[0].totalBytes(), 800u);
        QCOMPARE(CleanupSections::lastingBytes(backups, {}), 800u);
        // The callback calls each path staged, yet there is still no state, because report-only
        // candidates are not stageable.
        const GroupStaging reportOnly
            = CleanupSections::staging(backups, [](const std::string&) { return true; });
        QCOMPARE(reportOnly.state, std::nullopt);
        QCOMPARE(CleanupSections::summaryLine(backups, reportOnly, std::nullopt, grouped),
            std::string("Review these yourself"));
        QCOMPARE(CleanupSections::lead(backups, reportOnly), GroupLead::reviewYourself);
    }

    // Before the first scan the large-old-files rule finds nothing and only says that it waits for one:
    // its group stays in its category's section with that note and nothing at its head, and nothing is
    // said to need Full Disk Access (which Linux grants anyway).
    void aGroupThatWaitsForAScanDoesNotAskForAccess()
    {
        const test::TemporaryFolder root;
        const std::string home = root / "home";
        test::makeFolder(home);
        // The engine gets the shipped rules and an empty home, and analyze() gets no tree, which
        // stands for the time before any scan.
        const RuleEngine engine(RuleBook::standard(), RuleSettings {},
            SafetyGuard(home, "/nonexistent/Spacehound", std::nullopt, {}), home, Date::now());
        const auto sections = CleanupSections::build(CleanupModel::makeGroups(engine.analyze(nullptr)), {});
        // A note without candidates is not enough to land in the access section; this one asks for
        // a scan instead.
        QVERIFY(std::ranges::none_of(sections, &CleanupSectionData::needsAccess));
        // Both pointers refer into the constant list above, so they stay valid to the end of the
        // test.
        const Group* waiting = nullptr;
        const CleanupSectionData* holder = nullptr;
        for (const CleanupSectionData& section : sections) {
            for (const Group& group : section.groups) {
                if (std::ranges::any_of(group.results,
                        [](const RuleResult& result) { return result.rule.id == "large-old-files"; })) {
                    waiting = &group;
                    holder = &section;
                }
            }
        }
        // Stops here if the rule has no group at all, since the checks below follow both pointers.
        QVERIFY(waiting);
        // The section still carries the id of the group's own category.
        QCOMPARE(holder->id, std::string(rawValue(waiting->category)));
        QVERIFY(!holder->foundAnything()); // so its header shows no total
        const GroupStaging none
            = CleanupSections::staging(*waiting, [](const std::string&) { return false; });
        QCOMPARE(CleanupSections::summaryLine(*waiting, none, std::nullopt, grouped),
            std::string("Scan a folder to find large old files"));
        // Neither a box nor a warning, unlike the "mail" group above, which gets notChecked.
        QCOMPARE(CleanupSections::lead(*waiting, none), GroupLead::none);
    }

    // The shipped rules over a real home where two folders cannot be read: the package caches, whose only
    // folder is shut, wait under "Needs Full Disk Access" with their note and no check box; the app caches
    // keep what they could read, with their note beside it. Permission bits hold only for a user other than
    // root, so the analysis runs in a child that drops root when it has it.
    void unreadableFoldersAskForAccess()
    {
        // Opened to other users on the next line, because the child may run without root and must
        // still be able to enter it.
        const test::TemporaryFolder root;
        ::chmod(root.path().c_str(), 0755);
        const std::string home = root / "home";
        for (const char* folder : { "/.cache/kept-app", "/.cache/shut-app", "/.npm/_cacache" }) {
            // The files are written while the folders are still open; their permissions are taken
            // away only after this loop.
            test::makeFolder(home + folder);
            test::writeFile(home + folder + "/blob.bin", std::string(9000, 'b'));
        }
        ::chmod((home + "/.cache/shut-app").c_str(), 0);
        ::chmod((home + "/.npm").c_str(), 0);
        const std::string blocked = "Needs Full Disk Access to check everything";

        // Each check the child makes has its own status, so a failure says which.
        const int status = test::runInChild(
            [&] {
                // The analysis runs inside the child, so the missing permissions really apply
                // while the rules read the folders.
                const RuleEngine engine(RuleBook::standard(), RuleSettings {},
                    SafetyGuard(home, "/nonexistent/Spacehound", std::nullopt, {}), home, Date::now());
                const auto sections
                    = CleanupSections::build(CleanupModel::makeGroups(engine.analyze(nullptr)), {});
                // The access section comes last, so looking at the back of the list is enough to
                // find it.
                if (sections.empty() || !sections.back().needsAccess)
                    return 2;
                const auto& waiting = sections.back().groups;
                const auto packages
                    = std::ranges::find(waiting, std::string("Package caches"), &Group::title);
                if (packages == waiting.end())
                    return 3;
                const auto none = [](const std::string&) { return false; };
                // Asks with nothing staged: a state here would mean that the shut folder was
                // offered for cleaning.
                const GroupStaging shut = CleanupSections::staging(*packages, none);
                if (shut.state
                    || CleanupSections::summaryLine(*packages, shut, std::nullopt, grouped) != blocked)
                    return 4;
                const auto caches
                    = std::ranges::find(sections, std::string("caches"), &CleanupSectionData::id);
                if (caches == sections.end() || caches->groups.empty())
                    return 5;
                // Takes the first group of the section, so the check also requires that the app
                // caches lead it.
                const Group& apps = caches->groups.front();
                // The readable folder must be the single find. The shut one may not appear as a
                // candidate, since its contents could not be measured.
                const std::vector<CleanupCandidate> found = apps.candidates();
                if (apps.title != "App caches" || found.size() != 1
                    || found.front().path != home + "/.cache/kept-app")
                    return 6;
                // The note sits beside real finds here, and that keeps the group in its category
                // and out of the access section.
                const bool noted = std::ranges::any_of(apps.results, [&](const RuleResult& result) {
                    return result.rule.id == "app-caches" && result.note == blocked;
                });
                const GroupStaging open = CleanupSections::staging(apps, none);
                // Off, and not missing: what could be read can still be staged. A result of 7
                // means that the note or this state was wrong.
                return noted && open.state == CheckState::off ? 0 : 7;
            },
            test::canDropPrivileges());
        // The number names the failed step, from 2 for a missing access section to 7 for the note
        // and check state of the app caches.
        QCOMPARE(status, 0);
        // Nothing was touched: the shut folders are still there and still shut.
        struct stat shut { };
        // Reading a folder's status needs access to its parent only, so this works on a folder
        // with no permissions.
        QCOMPARE(::stat((home + "/.npm").c_str(), &shut), 0);
        // The mask drops the file type and keeps the permission bits, which must all still be 0.
        QCOMPARE(shut.st_mode & 07777, 0u);
    }

    // Qt Test runs groupCheckBoxes() once for each row. The candidates are "/g/0" to "/g/4" and a
    // report-only "/g/report".
    void groupCheckBoxes_data()
    {
        // The column names and types must match the QFETCH lines of the test, which looks them up
        // by name when it runs.
        QTest::addColumn<QStringList>("staged");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("clickStages");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << QStringList {} << "off" << true << "5 items · 0 staged";
        // With some staged, a click stages the rest; it takes items out only when the whole group
        // is staged, as in the next row.
        QTest::newRow("two of five") << QStringList { "/g/1", "/g/3" } << "mixed" << true
                                     << "5 items · 2 staged";
        QTest::newRow("all") << QStringList { "/g/0", "/g/1", "/g/2", "/g/3", "/g/4" } << "on" << false
                             << "5 items · 5 staged";
        // Staged report-only paths and paths inside a staged item do not count.
        QTest::newRow("report-only and inside")
            << QStringList { "/g/report", "/g/0/inside" } << "off" << true << "5 items · 0 staged";
    }

    void groupCheckBoxes()
    {
        QFETCH(QStringList, staged);
        QFETCH(QString, state);
        QFETCH(bool, clickStages);
        QFETCH(QString, summary);
        std::vector<CleanupCandidate> candidates;
        for (int i = 0; i < 5; ++i)
            candidates.push_back(candidate("/g/" + std::to_string(i), 10));
        // A sixth candidate that may be listed but not staged, so the counts below stay at five.
        candidates.push_back(candidate("/g/report", 10, true));
        const Group tested = group("g", ReclaimCategory::caches, { result("r", candidates) });
        // The callback compares whole paths, so "/g/0/inside" does not make "/g/0" staged.
        const GroupStaging staging = CleanupSections::staging(
            tested, [&](const std::string& path) { return staged.contains(QString::fromStdString(path)); });
        // Also makes sure that there is a state to read on the next line, which would be missing
        // for a group without stageable candidates.
        QCOMPARE(staging.stageable.size(), 5u);
        QCOMPARE(QString::fromUtf8(rawValue(*staging.state)), state);
        QCOMPARE(staging.clickStages(), clickStages);
        QCOMPARE(CleanupSections::lead(tested, staging), GroupLead::checkBox);
        QCOMPARE(QString::fromStdString(CleanupSections::summaryLine(tested, staging, std::nullopt, grouped)),
            summary);
    }

    // Checks the singular and the digit grouping, and that a lasting note is added at the end of
    // the line behind another dot.
    void summaryLinesCountAndGroupDigits()
    {
        const Group one = sized("one", ReclaimCategory::caches, { 10 });
        const GroupStaging staging = CleanupSections::staging(one, [](const std::string&) { return false; });
        QCOMPARE(CleanupSections::summaryLine(one, staging, std::nullopt, grouped),
            std::string("1 item · 0 staged"));
        // 1,204 candidates of one byte each, enough for the counts to need a thousands separator.
        const Group many = sized("many", ReclaimCategory::caches, std::vector<std::uint64_t>(1204, 1));
        const GroupStaging all = CleanupSections::staging(many, [](const std::string&) { return true; });
        QCOMPARE(CleanupSections::summaryLine(many, all, "last time it stayed free", grouped),
            std::string("1,204 items · 1,204 staged · last time it stayed free"));
    }

    // The percentage is what came back divided by what was freed, rounded to a whole number; the
    // day of the latest measurement picks the words for the time.
    void lastingNotes_data()
    {
        // The cells are cast to the exact column types, because Qt Test does not convert them and
        // stops on a mismatch.
        QTest::addColumn<quint64>("freed");
        QTest::addColumn<quint64>("cameBack");
        QTest::addColumn<qint64>("measured");
        QTest::addColumn<qint64>("latestDay");
        QTest::addColumn<QString>("note");
        // 45 of 1,000 is 4.5 %, small enough to count as having stayed free, so no percentage or
        // time is given.
        QTest::newRow("4.5 % rounds to 5")
            << quint64(1000) << quint64(45) << qint64(1) << qint64(1) << "last time it stayed free";
        // 95 of 1,000 is 9.5 %, which rounds to 10 and is reported. Day 7 still counts as within a
        // week.
        QTest::newRow("9.5 % rounds to 10") << quint64(1000) << quint64(95) << qint64(1) << qint64(7)
                                            << "last time 10% came back within a week";
        QTest::newRow("a day") << quint64(1000) << quint64(500) << qint64(2) << qint64(1)
                               << "last time 50% came back within a day";
        // More came back than was freed. The note says 150 %, while the sorting in lastingBytes()
        // stops at nothing left.
        QTest::newRow("a month") << quint64(1000) << quint64(1500) << qint64(2) << qint64(30)
                                 << "last time 150% came back within a month";
        // Half seems to have come back, but no item was measured, so the figures say nothing yet.
        QTest::newRow("nothing measured yet")
            << quint64(1000) << quint64(500) << qint64(0) << qint64(0) << "";
        // Without freed bytes there is no share to work out, and dividing by 0 must not be tried.
        QTest::newRow("nothing freed") << quint64(0) << quint64(0) << qint64(1) << qint64(1) << "";
    }

    void lastingNotes()
    {
        QFETCH(quint64, freed);
        QFETCH(quint64, cameBack);
        QFETCH(qint64, measured);
        QFETCH(qint64, latestDay);
        QFETCH(QString, note);
        const Group tested = group("g", ReclaimCategory::caches, { result("r", { candidate("/x", 10) }) });
        const auto lasting = lookup({ { "r", summary(freed, cameBack, measured, latestDay) } });
        // A missing note is compared as an empty text, because a table cell cannot hold an absent
        // one.
        QCOMPARE(QString::fromStdString(CleanupSections::lastingNote(tested, lasting).value_or("")), note);
    }

    // The limit applies to the whole group and not to each rule: 40 items are shown without the
    // offer, 41 bring it.
    void showAllCountsEveryResult()
    {
        QVERIFY(!CleanupSections::offersShowAll(
            sized("forty", ReclaimCategory::caches, std::vector<std::uint64_t>(40, 1))));
        QVERIFY(CleanupSections::offersShowAll(
            sized("forty-one", ReclaimCategory::caches, std::vector<std::uint64_t>(41, 1))));
        // 20 and 21 stay below the limit alone but make 41 together. The paths repeat on purpose
        // or not, they still count one by one, unlike the totals, where a place counts once.
        std::vector<CleanupCandidate> twenty(20, candidate("/a", 1));
        std::vector<CleanupCandidate> twentyOne(21, candidate("/b", 1));
        QVERIFY(CleanupSections::offersShowAll(
            group("split", ReclaimCategory::caches, { result("a", twenty), result("b", twentyOne) })));
        // Takes the count as finished text, so the caller has to group its digits.
        QCOMPARE(CleanupTexts::showAll(grouped(1204)), std::string("Show all 1,204 items"));
    }

    // Fixes the exact wording for none, one and many. The functions that show a count receive the
    // formatter as an argument, so they do not choose a locale themselves.
    void texts()
    {
        // Zero has its own wording here, while the count line further down says "0 items".
        QCOMPARE(CleanupTexts::trayCount(0, CountFormatter::grouped), std::string("Nothing staged"));
        QCOMPARE(CleanupTexts::trayCount(1, CountFormatter::grouped), std::string("1 item staged"));
        // Counts are grouped as the locale groups them, like every other page's.
        QCOMPARE(CleanupTexts::trayCount(12345, CountFormatter::grouped), std::string("12,345 items staged"));
        QCOMPARE(CleanupTexts::reviewTitle(1204, CountFormatter::grouped),
            std::string("Move 1,204 items to the Trash?"));
        QCOMPARE(CleanupTexts::moving(1000, 1204, CountFormatter::grouped),
            std::string("Moving 1,000 of 1,204\u2026"));
        // This title has no noun, so the text is the same for one and for many.
        QCOMPARE(CleanupTexts::skippedTitle(1204, CountFormatter::grouped),
            std::string("1,204 skipped to stay safe"));
        QCOMPARE(
            CleanupTexts::reviewTitle(1, CountFormatter::grouped), std::string("Move 1 item to the Trash?"));
        QCOMPARE(
            CleanupTexts::reviewTitle(2, CountFormatter::grouped), std::string("Move 2 items to the Trash?"));
        QCOMPARE(CleanupTexts::moving(0, 3, CountFormatter::grouped), std::string("Moving 0 of 3\u2026"));
        // A count of 0 means that the run ended without moving anything, so the title must not
        // claim success.
        QCOMPARE(CleanupTexts::completionTitle(0), std::string("Nothing was moved"));
        QCOMPARE(CleanupTexts::completionTitle(1), std::string("Moved to the Trash"));
        QCOMPARE(CleanupTexts::completionCountLine(1, CountFormatter::grouped),
            std::string("1 item \u00B7 Undo anytime from History while they're in the Trash"));
        QCOMPARE(CleanupTexts::completionCountLine(0, CountFormatter::grouped),
            std::string("0 items \u00B7 Undo anytime from History while they're in the Trash"));
        QCOMPARE(
            CleanupTexts::skippedTitle(1, CountFormatter::grouped), std::string("1 skipped to stay safe"));
        QCOMPARE(CleanupTexts::announcement("0 bytes"), std::string("Moved 0 bytes to the Trash"));

        // Without a project or a detail, the title is the last part of the path and the detail is
        // the path with the home shortened to "~".
        CleanupCandidate build = candidate("/home/u/Projects/app/node_modules", 1);
        QCOMPARE(CleanupTexts::candidateTitle(build), std::string("node_modules"));
        QCOMPARE(CleanupTexts::candidateDetail(build, "/home/u"), std::string("~/Projects/app/node_modules"));
        // With a project the title becomes its name, since many build folders are called the same;
        // a detail from the rule replaces the path.
        build.project = ProjectInfo { "/home/u/Projects/app", "app", {} };
        build.detail = "Android emulator · 12 GB";
        QCOMPARE(CleanupTexts::candidateTitle(build), std::string("app"));
        QCOMPARE(CleanupTexts::candidateDetail(build, "/home/u"), std::string("Android emulator · 12 GB"));
        // Tells where the item was staged, then its path, shortened in the same way.
        QCOMPARE(CleanupTexts::stagedElsewhereDetail("Find", "/home/u/big.iso", "/home/u"),
            std::string("Find \u00B7 ~/big.iso"));
        // The root has no last part, so its name must fall back to the path and not to an empty
        // text.
        QCOMPARE(CleanupTexts::displayName("/"), std::string("/"));
    }

    // "Open" on a report-only rule hands the shipped rule book's links (the Trash among them) to the
    // desktop's handler; an address of any other kind is never opened from a rule.
    void ruleLinksOpenWithTheDesktopsHandler()
    {
        // Includes kinds that must be refused. With a handler registered, a link opened by mistake
        // is recorded here and does not start a program on the machine.
        const QStringList schemes { "trash", "https", "http", "file", "javascript", "smb",
            "x-apple.systempreferences" };
        OpenedLinks desktop;
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &desktop, "open");
        // The page gets no app model; opening links has to work without one.
        CleanupViewModel page;
        QStringList shipped;
        for (const CleanupRule& rule : RuleBook::standard()) {
            if (rule.link) {
                shipped.append(QString::fromStdString(*rule.link));
                page.openLink(shipped.back());
            }
        }
        // Shows that the list is not empty, since two empty lists would also pass the next
        // comparison.
        QVERIFY(shipped.contains("trash:///"));
        QCOMPARE(desktop.opened, shipped);

        // Forgets the shipped links, so the second half hears only the addresses below.
        desktop.opened.clear();
        // The last two have no scheme: an empty text, and "trash" without its colon, which must
        // not pass for a Trash link.
        for (const char* link :
            { "https://example.org/help", "file:///etc/passwd", "javascript:alert(1)", "smb://server/share",
                "x-apple.systempreferences:com.apple.preference.security", "", "trash" })
            page.openLink(QString::fromUtf8(link));
        QCOMPARE(desktop.opened, QStringList { "https://example.org/help" });
        // The handlers point at the local object above, so they are taken away before it is
        // destroyed.
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // The suggestions list: a new list keeps the rows it starts and ends with (told of the values that
    // changed) and replaces the rows between in one removal and one insertion, so expanding one group or
    // checking one box keeps every other row of thousands; a repeated key resets.
    void suggestionRowsChangeOnlyBetweenTheRowsKept_data()
    {
        // In "told", each entry gives the first and last row of one signal, in the order of
        // arrival. Removed rows are numbered as before the removal, inserted ones as after the
        // insertion.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("a value") << "a b c"
                                 << "a B c" << QStringList { "changed 1-1" };
        // The unchanged rows between them are not reported, so this takes two signals and not one
        // for 0-3.
        QTest::newRow("two values apart") << "a b c d"
                                          << "A b c D" << QStringList { "changed 0-0", "changed 3-3" };
        // "a" is kept at the start and "b c" at the end, so only the two rows between them are
        // inserted.
        QTest::newRow("a block arrives") << "a b c"
                                         << "a x y b c" << QStringList { "inserted 1-2" };
        QTest::newRow("a block leaves") << "a x y b c"
                                        << "a b c" << QStringList { "removed 1-2" };
        // "a" and "d" stay; "b c" goes as rows 1 to 2, then "x" arrives at row 1.
        QTest::newRow("the middle is replaced") << "a b c d"
                                                << "a x d" << QStringList { "removed 1-2", "inserted 1-1" };
        // "A" has the key of "a", so the row is kept and reported as changed before the insertion.
        QTest::newRow("rows and a value") << "a b c"
                                          << "A x b c" << QStringList { "changed 0-0", "inserted 1-1" };
        QTest::newRow("from nothing") << ""
                                      << "a b" << QStringList { "inserted 0-1" };
        QTest::newRow("to nothing") << "a b"
                                    << "" << QStringList { "removed 0-1" };
        QTest::newRow("the same") << "a b"
                                  << "a b" << QStringList {};
        // With the same key twice, a row can no longer be recognised by its key, so the list
        // starts afresh.
        QTest::newRow("a repeated key") << "a b"
                                        << "a a" << QStringList { "reset" };
    }

    void suggestionRowsChangeOnlyBetweenTheRowsKept()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, told);
        // A letter is a row's key; a capital letter is the same row with another title.
        const auto rowsOf = [](const QString& letters) {
            // "A" and "a" give equal keys with different titles, which is how a row changes in
            // place.
            std::vector<SuggestionRow> made;
            for (const QString& letter : letters.split(' ', Qt::SkipEmptyParts)) {
                SuggestionRow row;
                row.key = letter.toLower().toUtf8();
                row.title = letter;
                made.push_back(row);
            }
            return made;
        };
        SuggestionRowList list;
        // Checks the model's signals against its contents while they happen and fails the test if
        // they disagree.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Filled before the connections are made, so the signals of this first list are not
        // recorded.
        list.setRows(rowsOf(before));
        QStringList heard;
        const auto range = [&](const char* what) {
            // The word is captured by value, because the inner function outlives the call that
            // made it; the record is shared by reference.
            return [&heard, what](const QModelIndex&, int first, int last) {
                heard.append(QString("%1 %2-%3").arg(what).arg(first).arg(last));
            };
        };
        connect(&list, &QAbstractItemModel::rowsInserted, this, range("inserted"));
        connect(&list, &QAbstractItemModel::rowsRemoved, this, range("removed"));
        connect(&list, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& first, const QModelIndex& last) {
                heard.append(QString("changed %1-%2").arg(first.row()).arg(last.row()));
            });
        connect(&list, &QAbstractItemModel::modelReset, this, [&] { heard.append("reset"); });
        QSignalSpy counts(&list, &SuggestionRowList::countChanged);

        list.setRows(rowsOf(after));
        // Compares the order as well, so a removal reported after the insertion would fail.
        QCOMPARE(heard, told);
        QCOMPARE(list.rows(), rowsOf(after));
        // The count signal comes once when the length differs, and not at all otherwise. From "a b
        // c d" to "a x d" gives one; the reset from "a b" to "a a" gives none.
        QCOMPARE(counts.count(),
            before.split(' ', Qt::SkipEmptyParts).size() == after.split(' ', Qt::SkipEmptyParts).size() ? 0
                                                                                                        : 1);
        // Reads each title through the model's own interface, as a view does, and compares it with
        // the stored row.
        for (int at = 0; at < list.count(); ++at)
            QCOMPARE(list.data(list.index(at), SuggestionRowList::TitleRole).toString(),
                list.rows()[static_cast<std::size_t>(at)].title);
    }
};

} // namespace spacehound

// The tests open no window, so a core application is enough; the first test still needs its event
// loop while it waits for the analysis.
QTEST_GUILESS_MAIN(spacehound::CleanupSectionsTests)
#include "CleanupSectionsTests.moc"
