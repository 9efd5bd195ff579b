/*
 * Qt Test cases that pin down how AppSettings and ScanTarget behave at the preferences file:
 * defaults on first launch, values that survive a restart, stored values that cannot be used, and
 * which assignments emit signals. Each test that builds an AppSettings first creates a
 * TemporaryHome, because the standard file path is resolved beneath that home. Restarts are
 * imitated by building another AppSettings on the same file. The two table-driven tests take their
 * rows from the slot of the same name ending in _data, which Qt Test runs first. The ScanTarget
 * tests at the end work on JSON text alone and touch no file.
 */
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "App/Shell/AppSettings.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

using Appearance = AppSettings::AppearanceSetting;
using ChartMode = AppSettings::SpaceChartMode;

// Builds the map that the defaultTarget property is compared with. The path stays as raw bytes
// because a folder name need not be UTF-8, while displayPath is decoded text, in which bytes that
// are not UTF-8 turn into replacement characters.
QVariantMap targetMap(const char* kind, const QByteArray& path = {})
{
    return { { "kind", kind }, { "path", path }, { "displayPath", QString::fromUtf8(path) } };
}

// Stores `value` under `key` the way another writer of the preferences file would.
void store(const QString& file, const QString& key, const QVariant& value)
{
    // This object goes out of scope when the function returns, and QSettings writes pending
    // changes on destruction, so the value is stored before the caller builds its AppSettings.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, value);
}

} // namespace

// Qt Test runs the private slots as test functions, so a new test has to be declared in that
// section. Helpers belong outside it, as the functions above are, or they would be run as tests
// too.
class AppSettingsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFirstLaunchReadsTheDefaultsAndWritesNothing()
    {
        // Must come before any use of AppSettings, since the next check shows that the standard
        // path starts at this home. Declared first, it is also destroyed last, after the settings
        // objects that use its folder.
        test::TemporaryHome home;
        QCOMPARE(AppSettings::standardFilePath(),
            QString::fromStdString(home.home() + "/.config/Spacehound/Spacehound.conf"));
        const AppSettings settings;
        QCOMPARE(settings.appearance(), Appearance::system);
        QVERIFY(settings.excludedFolders().empty());
        QCOMPARE(settings.defaultTarget(), ScanTarget::home());
        QCOMPARE(settings.rules(), RuleSettings {});
        QCOMPARE(settings.rules().largeFileMinimumBytes, 500'000'000u);
        QCOMPARE(settings.duplicateMinimumSize(), 1'000'000u);
        QVERIFY(settings.showMenuBarExtra());
        QVERIFY(!settings.automaticallyChecksForUpdates());
        QVERIFY(!settings.hasCompletedOnboarding());
        QCOMPARE(settings.spaceChartMode(), ChartMode::sunburst);
        QVERIFY(settings.spaceShowsInspector());
        // Checked after all the getters have run, so it covers reading as well as construction:
        // neither may create the file in order to save defaults.
        QVERIFY(!QFileInfo::exists(AppSettings::standardFilePath()));
    }

    void everySettingSurvivesARestart()
    {
        test::TemporaryHome home;
        // The single byte E9 at the end is not valid UTF-8. A path that passed through QString
        // text on its way to the file would come back changed and fail the comparisons below.
        const std::string oddFolder = home.home() + "/caf\xE9";
        RuleSettings rules;
        rules.oldDownloadsDays = 30;
        rules.projectStaleDays = 7;
        rules.archivesAgeDays = 180;
        rules.largeFileMinimumBytes = 2'000'000'000;
        rules.largeFileAgeDays = 90;
        {
            // Every value set here differs from what a first launch reads, so a setting that was
            // not stored would show up as its default after the restart. The inner scope destroys
            // this object before the next one is built.
            AppSettings settings;
            settings.setAppearance(Appearance::dark);
            // One folder whose name has a comma: a one-element list must come back as that one folder.
            settings.setExcludedFolders({ home.home() + "/Music, old" });
            settings.setDefaultTarget(ScanTarget::folder(oddFolder));
            settings.setRules(rules);
            settings.setDuplicateMinimumSize(5'000'000);
            settings.setShowMenuBarExtra(false);
            settings.setAutomaticallyChecksForUpdates(true);
            settings.setHasCompletedOnboarding(true);
            settings.setSpaceChartMode(ChartMode::treemap);
            settings.setSpaceShowsInspector(false);
        }
        const AppSettings restarted;
        QCOMPARE(restarted.appearance(), Appearance::dark);
        QCOMPARE(restarted.excludedFolders(), std::vector<std::string> { home.home() + "/Music, old" });
        QCOMPARE(restarted.defaultTarget(), ScanTarget::folder(oddFolder));
        QCOMPARE(restarted.rules(), rules);
        QCOMPARE(restarted.duplicateMinimumSize(), 5'000'000u);
        QVERIFY(!restarted.showMenuBarExtra());
        QVERIFY(restarted.automaticallyChecksForUpdates());
        QVERIFY(restarted.hasCompletedOnboarding());
        QCOMPARE(restarted.spaceChartMode(), ChartMode::treemap);
        QVERIFY(!restarted.spaceShowsInspector());

        // Several folders, one of them not UTF-8, and the whole-computer target, too.
        const std::vector<std::string> folders { "/srv/a", oddFolder, "/srv/b" };
        {
            // Starts from the file written above, so the one-folder list must be replaced by three
            // entries, not extended.
            AppSettings settings;
            settings.setExcludedFolders(folders);
            settings.setDefaultTarget(ScanTarget::wholeMac());
            settings.setDuplicateMinimumSize(UINT64_MAX);
        }
        const AppSettings again;
        QCOMPARE(again.excludedFolders(), folders);
        QCOMPARE(again.defaultTarget(), ScanTarget::wholeMac());
        // The size went in as UINT64_MAX and comes back as INT64_MAX, 9223372036854775807: values
        // beyond the signed 64-bit range are held at its top rather than wrapping to a negative
        // number, which would read as the default.
        QCOMPARE(again.duplicateMinimumSize(), static_cast<std::uint64_t>(INT64_MAX));

        // The folder that is not UTF-8 alone, and then none.
        AppSettings(AppSettings::standardFilePath()).setExcludedFolders({ oddFolder });
        // The write above named the standard path explicitly and this read uses the default
        // constructor, so the two must refer to the same file.
        QCOMPARE(AppSettings().excludedFolders(), std::vector<std::string> { oddFolder });
        AppSettings().setExcludedFolders({});
        QVERIFY(AppSettings().excludedFolders().empty());
    }

    void aDamagedValueFallsBackToItsDefault_data()
    {
        // Each row writes one raw value under one key, then names the property to read and what it
        // must give. Key and property can differ: the rules are stored together under ruleSettings
        // but read through one property per field.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");

        const auto appearance = [](Appearance value) { return QVariant::fromValue(value); };
        // A valid row beside the damaged ones shows that the stored value is really read; without
        // it, a getter that returned the default every time would pass.
        QTest::newRow("appearance dark")
            << "appearance" << QVariant("dark") << QByteArray("appearance") << appearance(Appearance::dark);
        // Names are matched with their case: "Dark" is not "dark", so the default, system, is
        // used.
        QTest::newRow("appearance capitalised")
            << "appearance" << QVariant("Dark") << QByteArray("appearance") << appearance(Appearance::system);
        // The right letters in the wrong type are refused as well: appearance must be stored as
        // text, not bytes.
        QTest::newRow("appearance as data") << "appearance" << QVariant(QByteArray("dark"))
                                            << QByteArray("appearance") << appearance(Appearance::system);
        // One folder comes back as a single value: text, or bytes when its path is not UTF-8.
        QTest::newRow("excluded one as text")
            << "excludedFolders" << QVariant("/srv") << QByteArray("excludedFolders")
            << QVariant(QVariantList { QByteArray("/srv") });
        QTest::newRow("excluded one as data")
            << "excludedFolders" << QVariant(QByteArray("/srv/\xFF")) << QByteArray("excludedFolders")
            << QVariant(QVariantList { QByteArray("/srv/\xFF") });
        QTest::newRow("excluded not a path") << "excludedFolders" << QVariant(QRect(1, 2, 3, 4))
                                             << QByteArray("excludedFolders") << QVariant(QVariantList {});
        // One unusable element discards the whole list. The result is empty, not a list holding
        // just "/srv".
        QTest::newRow("excluded list with a rectangle")
            << "excludedFolders" << QVariant(QVariantList { "/srv", QRect(1, 2, 3, 4) })
            << QByteArray("excludedFolders") << QVariant(QVariantList {});
        // The reverse of appearance: the JSON is well formed, but it is stored as text, and a
        // target is accepted only as bytes.
        QTest::newRow("target not data") << "defaultTarget" << QVariant(R"({"wholeMac":{}})")
                                         << QByteArray("defaultTarget") << QVariant(targetMap("home"));
        // Two known cases in one object are ambiguous, so neither wins and the target falls back
        // to home.
        QTest::newRow("target two cases")
            << "defaultTarget" << QVariant(QByteArray(R"({"home":{},"wholeMac":{}})"))
            << QByteArray("defaultTarget") << QVariant(targetMap("home"));
        QTest::newRow("target folder without path")
            << "defaultTarget" << QVariant(QByteArray(R"({"folder":{}})")) << QByteArray("defaultTarget")
            << QVariant(targetMap("home"));
        // The case name alone is not enough; its value must be an object, so the number 1 is
        // refused.
        QTest::newRow("target not an object") << "defaultTarget" << QVariant(QByteArray(R"({"wholeMac":1})"))
                                              << QByteArray("defaultTarget") << QVariant(targetMap("home"));
        // An unknown member such as "x" is ignored as long as exactly one known case remains. The
        // escaped slashes are ordinary JSON and decode to /srv/data.
        QTest::newRow("target with another member")
            << "defaultTarget" << QVariant(QByteArray(R"({"x":2,"folder":{"_0":"\/srv\/data"}})"))
            << QByteArray("defaultTarget") << QVariant(targetMap("folder", "/srv/data"));
        // largeFileAgeDays is missing, and the five rules are accepted only as a complete set. So
        // oldDownloadsDays reads 90, although the file holds a usable 5 for it.
        QTest::newRow("rules with four keys")
            << "ruleSettings"
            << QVariant(QByteArray(R"({"oldDownloadsDays":5,"projectStaleDays":5,"archivesAgeDays":5,)"
                                   R"("largeFileMinimumBytes":5})"))
            << QByteArray("oldDownloadsDays") << QVariant(qint64(90));
        // All five keys are present here, so it is the value -30 that is refused, and the property
        // gives 30.
        QTest::newRow("rules with a negative day count")
            << "ruleSettings"
            << QVariant(QByteArray(R"({"oldDownloadsDays":5,"projectStaleDays":-30,"archivesAgeDays":5,)"
                                   R"("largeFileMinimumBytes":5,"largeFileAgeDays":5})"))
            << QByteArray("projectStaleDays") << QVariant(qint64(30));
        QTest::newRow("rules as text") << "ruleSettings" << QVariant("nonsense")
                                       << QByteArray("largeFileAgeDays") << QVariant(qint64(365));
        QTest::newRow("minimum size 0") << "duplicateMinimumSize" << QVariant(0)
                                        << QByteArray("duplicateMinimumSize") << QVariant(quint64(1'000'000));
        QTest::newRow("minimum size negative")
            << "duplicateMinimumSize" << QVariant(-5) << QByteArray("duplicateMinimumSize")
            << QVariant(quint64(1'000'000));
        // Together with the rows for 0 and -5, this fixes the lower bound: 1 is the smallest size
        // kept, and anything below it gives 1,000,000.
        QTest::newRow("minimum size 1") << "duplicateMinimumSize" << QVariant(1)
                                        << QByteArray("duplicateMinimumSize") << QVariant(quint64(1));
        QTest::newRow("minimum size text")
            << "duplicateMinimumSize" << QVariant("lots") << QByteArray("duplicateMinimumSize")
            << QVariant(quint64(1'000'000));
        QTest::newRow("menu bar false")
            << "showMenuBarExtra" << QVariant(false) << QByteArray("showMenuBarExtra") << QVariant(false);
        QTest::newRow("menu bar text")
            << "showMenuBarExtra" << QVariant("no") << QByteArray("showMenuBarExtra") << QVariant(true);
        // A number is accepted for a switch, so 1 reads as true; the default is false, which shows
        // the stored value was used.
        QTest::newRow("updates number") << "automaticallyChecksForUpdates" << QVariant(1)
                                        << QByteArray("automaticallyChecksForUpdates") << QVariant(true);
        const auto chart = [](ChartMode value) { return QVariant::fromValue(value); };
        QTest::newRow("chart treemap") << "spaceChartMode" << QVariant("treemap")
                                       << QByteArray("spaceChartMode") << chart(ChartMode::treemap);
        QTest::newRow("chart capitalised") << "spaceChartMode" << QVariant("Treemap")
                                           << QByteArray("spaceChartMode") << chart(ChartMode::sunburst);
        QTest::newRow("inspector false") << "spaceShowsInspector" << QVariant(false)
                                         << QByteArray("spaceShowsInspector") << QVariant(false);
        QTest::newRow("inspector text") << "spaceShowsInspector" << QVariant("hidden")
                                        << QByteArray("spaceShowsInspector") << QVariant(true);
        // QVariant turns most non-empty text into true, "banana" included. Expecting false shows
        // that arbitrary text is refused rather than converted that way.
        QTest::newRow("onboarding text") << "hasCompletedOnboarding" << QVariant("banana")
                                         << QByteArray("hasCompletedOnboarding") << QVariant(false);
    }

    void aDamagedValueFallsBackToItsDefault()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        test::TemporaryHome home;
        store(AppSettings::standardFilePath(), key, stored);
        const AppSettings settings;
        // Reading by property name lets one body serve every row. An unknown name gives an invalid
        // QVariant, so a misspelt property fails here instead of passing unnoticed.
        QCOMPARE(settings.property(property.constData()), expected);
        // The fallback is only held in memory.
        QCOMPARE(QSettings(AppSettings::standardFilePath(), QSettings::IniFormat).value(key), stored);
    }

    void everyAssignmentIsWrittenButOnlyAChangeIsAnnounced()
    {
        test::TemporaryHome home;
        AppSettings settings;
        QSignalSpy excludedChanged(&settings, &AppSettings::excludedFoldersChanged);
        QSignalSpy rulesChanged(&settings, &AppSettings::rulesChanged);
        // Both assignments repeat the values already in effect, so no signal may follow. The keys
        // must still appear in the file, which held nothing before.
        settings.setExcludedFolders({});
        settings.setRules(RuleSettings {});
        QCOMPARE(excludedChanged.count(), 0);
        QCOMPARE(rulesChanged.count(), 0);
        // QSettings objects in one process that use the same file see each other's changes at
        // once, so this can be checked while settings is still alive.
        const QSettings written(AppSettings::standardFilePath(), QSettings::IniFormat);
        QVERIFY(written.contains("excludedFolders"));
        QVERIFY(written.contains("ruleSettings"));

        settings.setExcludedFolders({ "/srv" });
        // Setting one rule through its property must keep the others: projectStaleDays becomes 10,
        // oldDownloadsDays stays 90, and rulesChanged fires once for the whole set.
        settings.setProperty("projectStaleDays", 10);
        QCOMPARE(excludedChanged.count(), 1);
        QCOMPARE(rulesChanged.count(), 1);
        QCOMPARE(settings.rules().projectStaleDays, 10);
        QCOMPARE(settings.rules().oldDownloadsDays, 90);
    }

    void excludedFoldersAreAddedOnceAndRemovedByTheirExactText()
    {
        test::TemporaryHome home;
        AppSettings settings;
        QSignalSpy changed(&settings, &AppSettings::excludedFoldersChanged);
        // Percent-encodes every byte that needs it but leaves the slashes, so the E9 byte travels
        // as %E9 and the URL still carries the exact path.
        const auto url = [](const QByteArray& path) {
            return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
        };
        // The https address is not a local file and is skipped, leaving two folders from three
        // URLs.
        settings.addExcludedFolderUrls({ url("/srv/b"), url("/srv/caf\xE9"), QUrl("https://example.com/x") });
        // Duplicates are dropped both against the list (/srv/b) and within the call (the second
        // /srv/a). Paths are compared as exact text, so /srv/b/ counts as a new folder. Two
        // entries are added at the end, with one signal for the whole call.
        settings.addExcludedFolderUrls({ url("/srv/a"), url("/srv/b"), url("/srv/a"), url("/srv/b/") });
        const std::vector<std::string> expected { "/srv/b", "/srv/caf\xE9", "/srv/a", "/srv/b/" };
        QCOMPARE(settings.excludedFolders(), expected);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(AppSettings().excludedFolders(), expected);

        // Adding only what is there already writes the list again and announces nothing.
        settings.addExcludedFolders({ "/srv/a" });
        QCOMPARE(changed.count(), 2);

        settings.removeExcludedFolder(QByteArray("/srv/caf\xE9"));
        // This folder is not in the list, so nothing changes and nothing is announced: the count
        // goes from 2 to 3 for the removal before it alone.
        settings.removeExcludedFolder(QByteArray("/srv/nowhere"));
        QCOMPARE(settings.excludedFolders(), (std::vector<std::string> { "/srv/b", "/srv/a", "/srv/b/" }));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(AppSettings().excludedFolders(), settings.excludedFolders());
    }

    // The preferences file as another start reads it: a copy under a name no settings object has cached.
    // Removing the last folder stores an empty list, not the "@Invalid()" of a value that is no list.
    void removingTheLastExcludedFolderStoresAnEmptyList()
    {
        test::TemporaryHome home;
        AppSettings settings;
        settings.addExcludedFolders({ "/srv/a" });
        settings.removeExcludedFolder(QByteArray("/srv/a"));
        QVERIFY(settings.excludedFolders().empty());

        // The file is read directly while settings is still alive and no event loop runs, so the
        // checks pass only if the removal has already reached the disk.
        QFile file(AppSettings::standardFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("excludedFolders="), text.constData());
        QVERIFY2(!text.contains("@Invalid()"), text.constData());
        const QString copy = AppSettings::standardFilePath() + ".copy";
        QVERIFY(QFile::copy(AppSettings::standardFilePath(), copy));
        const QVariant stored = QSettings(copy, QSettings::IniFormat).value("excludedFolders");
        // An absent key would also convert to an empty list, so validity is checked first to tell
        // "stored and empty" from "not stored".
        QVERIFY(stored.isValid());
        QVERIFY(stored.canConvert<QVariantList>());
        QVERIFY(stored.toList().isEmpty());
        QVERIFY(AppSettings(copy).excludedFolders().empty());
    }

    void theAppearanceIsAppliedOnEveryAssignment()
    {
        test::TemporaryHome home;
        AppSettings settings;
        QSignalSpy changed(&settings, &AppSettings::appearanceChanged);
        QSignalSpy applied(&settings, &AppSettings::appearanceApplied);
        settings.applyAppearance();
        QCOMPARE(settings.appliedAppearance(), Appearance::system);
        settings.setAppearance(Appearance::dark);
        QCOMPARE(settings.appliedAppearance(), Appearance::dark);
        settings.setAppearance(Appearance::dark);
        // Three applications: the explicit call and both assignments of dark. Only the first
        // assignment changes the value, so appearanceChanged fires once.
        QCOMPARE(applied.count(), 3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings.property("appliedAppearance"), QVariant::fromValue(Appearance::dark));
    }

    void aScanTargetIsStoredAsItsCaseName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("path");
        const int home = int(ScanTarget::Kind::home);
        const int whole = int(ScanTarget::Kind::wholeMac);
        const int folder = int(ScanTarget::Kind::folder);
        QTest::newRow("home") << R"({"home":{}})" << true << home << QByteArray();
        QTest::newRow("whole") << R"({ "wholeMac" : { } })" << true << whole << QByteArray();
        QTest::newRow("folder") << R"({"folder":{"_0":"\/Users\/me"}})" << true << folder
                                << QByteArray("/Users/me");
        // In rows that cannot be read, the kind 0 and the empty path only fill the columns; the
        // test does not compare them.
        QTest::newRow("unknown only") << R"({"volume":{}})" << false << 0 << QByteArray();
        QTest::newRow("folder path not text") << R"({"folder":{"_0":5}})" << false << 0 << QByteArray();
        QTest::newRow("not JSON") << "home" << false << 0 << QByteArray();
        // The target must be the outermost object; a valid one wrapped in a list is not searched
        // for.
        QTest::newRow("a list") << R"([{"home":{}}])" << false << 0 << QByteArray();
    }

    void aScanTargetIsStoredAsItsCaseName()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(int, kind);
        QFETCH(QByteArray, path);
        const std::optional<ScanTarget> read = ScanTarget::fromJSONText(text.toStdString());
        QCOMPARE(read.has_value(), readable);
        // Only a readable row has a target to compare, and the optional must not be dereferenced
        // when empty. A wrong readable result has already ended the test, as a failed QCOMPARE
        // returns from the function.
        if (read)
            QCOMPARE(*read, (ScanTarget { ScanTarget::Kind(kind), path.toStdString() }));
    }

    void aScanTargetIsWrittenCompact()
    {
        QCOMPARE(ScanTarget::home().jsonText(), std::string(R"({"home":{}})"));
        QCOMPARE(ScanTarget::wholeMac().jsonText(), std::string(R"({"wholeMac":{}})"));
        // Slashes are written plain here, while the table above shows that the escaped form is
        // read too.
        QCOMPARE(ScanTarget::folder("/srv/a b").jsonText(), std::string(R"({"folder":{"_0":"/srv/a b"}})"));
        // For a path that is not UTF-8 only the round trip is fixed, not the text: whatever is
        // written must read back to the same bytes.
        const ScanTarget odd = ScanTarget::folder("/srv/caf\xE9");
        QCOMPARE(ScanTarget::fromJSONText(odd.jsonText()), std::optional(odd));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include has to follow
// the class because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(AppSettingsTests)
#include "AppSettingsTests.moc"
