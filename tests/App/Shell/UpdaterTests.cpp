/*
 * Pins how update settings are judged and how the version text is put together. The first two
 * tests pass hand-made Information values to the static functions of Updater, so they don't depend
 * on how the program was built. The last test makes a default Updater, which reads what was
 * compiled in, and therefore holds only for a build without usable update settings.
 */
#include <QTest>

#include "App/Shell/Updater.hpp"

using namespace spacehound;

class UpdaterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before the test of the same name, then calls that test once per row.
    // The column names and types must match its QFETCH lines, or the fetch fails at run time.
    void configurationNeedsAKeyAndAnHttpsFeedOffThePlaceholder_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QVariant>("feed");
        QTest::addColumn<bool>("configured");
        const QVariant none;
        const QString feed = QStringLiteral("https://updates.spacehound.test/appcast.xml");
        QTest::newRow("key missing") << none << QVariant(feed) << false;
        QTest::newRow("key empty") << QVariant(QString()) << QVariant(feed) << false;
        QTest::newRow("key left unfilled") << QVariant("REPLACE_WITH_KEY") << QVariant(feed) << false;
        QTest::newRow("feed missing") << QVariant("key") << none << false;
        QTest::newRow("feed over http")
            << QVariant("key") << QVariant("http://updates.spacehound.test/a.xml") << false;
        QTest::newRow("feed not a URL") << QVariant("key") << QVariant("updates feed") << false;
        QTest::newRow("feed on the placeholder")
            << QVariant("key") << QVariant("https://updates.example.com/a.xml") << false;
        QTest::newRow("https elsewhere") << QVariant("key") << QVariant(feed) << true;
        // Only the scheme and the placeholder host decide here: this URL is https but has no host,
        // and still counts as configured.
        QTest::newRow("https without a host") << QVariant("key") << QVariant("https:appcast.xml") << true;
    }

    void configurationNeedsAKeyAndAnHttpsFeedOffThePlaceholder()
    {
        QFETCH(QVariant, key);
        QFETCH(QVariant, feed);
        QFETCH(bool, configured);
        Updater::Information information;
        // A variant without a value leaves the field unset, so the missing rows test an absent
        // entry, not an empty one.
        if (!key.isNull())
            information.publicKey = key.toString().toStdString();
        if (!feed.isNull())
            information.feed = feed.toString().toStdString();
        QCOMPARE(Updater::isConfigured(information), configured);
    }

    void theVersionFallsBackEntryByEntry()
    {
        const auto text = [](std::optional<std::string> version, std::optional<std::string> build) {
            // The fields are filled by position: the first two stay unset because the text depends
            // only on the version and build that follow.
            return Updater::versionText({ std::nullopt, std::nullopt, std::move(version), std::move(build) });
        };
        QCOMPARE(text("2.3", "41"), QString("2.3 (41)"));
        QCOMPARE(text("2.3", std::nullopt), QString("2.3 (1)"));
        // An empty build counts as a missing one and becomes 1; version and build fall back
        // independently.
        QCOMPARE(text("2.3", ""), QString("2.3 (1)"));
        QCOMPARE(text(std::nullopt, "41"), QString("1.0 (41)"));
        QCOMPARE(text(std::nullopt, std::nullopt), QString("1.0 (1)"));
        // This build: the project's version, compiled in.
        QVERIFY(Updater().versionText().startsWith(
            QString::fromStdString(*Updater::buildInformation().shortVersion)));
    }

    void thisBuildIsNotConfiguredAndACheckLeavesTheAlertToTheWindow()
    {
        Updater updater;
        QVERIFY(!updater.isConfigured());
        updater.start(true);
        // False means that no check was begun, even after start(true), so the caller has to tell
        // the user.
        QVERIFY(!updater.checkForUpdates());
    }
};

QTEST_GUILESS_MAIN(UpdaterTests)
#include "UpdaterTests.moc"
