/*
 * Checks the text that ModelText and SizeFormatter produce for sizes, moments and file names. The
 * ModelText functions follow Qt's default locale, so the tests switch that global setting and
 * `init` puts it back to US English before each one. SizeFormatter is the object the views listen
 * to: it raises a revision number whenever the locale changes.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include "App/Models/ModelText.hpp"
#include "App/Models/SizeFormatter.hpp"

using namespace spacehound;

// Sizes take the decimal separator of the current locale, and the views hear when it changes; names are
// shown so that none can pose as another.
class SizeFormatterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The last test may leave another locale behind; this restores a known one once all have run.
    void cleanupTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void sizesUseTheLocalesDecimalSeparator()
    {
        QCOMPARE(ModelText::bytes(std::uint64_t { 1'500 }), QStringLiteral("1.5 KB"));
        // Negative sizes take the true minus sign, U+2212, not the ASCII hyphen.
        QCOMPARE(ModelText::bytes(-1'500), QStringLiteral("\u22121.5 KB"));
        // A delta shows its sign even when positive. Units step by 1000: 12,345,678 / 1,000,000 is
        // 12.3 after rounding.
        QCOMPARE(ModelText::byteDelta(12'345'678), QStringLiteral("+12.3 MB"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ModelText::bytes(std::uint64_t { 1'500 }), QStringLiteral("1,5 KB"));
        QCOMPARE(ModelText::bytes(qint64 { 12'345'678 }), QStringLiteral("12,3 MB"));
        // A fractional count works too: 1499.5 / 1000 = 1.4995, which rounds to 1,5.
        QCOMPARE(ModelText::bytes(1'499.5), QStringLiteral("1,5 KB"));
        QCOMPARE(ModelText::byteDelta(-1), QStringLiteral("\u22121 byte"));
        // Number and unit come separately, and 99.94 rounds to 99,9.
        QCOMPARE(ModelText::byteParts(99'940), (ModelText::ByteParts { "99,9", "KB" }));
        // No grouping separator, whatever the locale groups with.
        QCOMPARE(ModelText::bytes(std::uint64_t { 2'000'000'000'000'000'000 }), QStringLiteral("2000 PB"));
    }

    // The inspector's "Modified": the short date and the short time, never the seconds that some
    // locales' short time carries.
    void momentsLeaveOutTheSeconds_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "1/2/24, 3:04 PM";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "02.01.24, 15:04";
        QTest::newRow("C") << QLocale::c() << "2 Jan 2024, 15:04";
    }

    void momentsLeaveOutTheSeconds()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        QLocale::setDefault(locale);
        // The time has 37 seconds, so they would show up in the text if a format let them through.
        QCOMPARE(ModelText::dateAndTime(QDateTime(QDate(2024, 1, 2), QTime(15, 4, 37))), shown);
    }

    void namesShowTheirDirectionControls_data()
    {
        // Names are passed as raw bytes, since a file name need not be valid UTF-8.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        // The control character is replaced by its code point in angle brackets, so it can no
        // longer reverse the text after it and make "exe.txt" read as another ending.
        QTest::newRow("override") << QByteArray("a\u202Eexe.txt") << "a<U+202E>exe.txt";
        QTest::newRow("isolates") << QByteArray("\u2067abc\u2069") << "<U+2067>abc<U+2069>";
        QTest::newRow("marks") << QByteArray("\u200Fx\u200E\u061C") << "<U+200F>x<U+200E><U+061C>";
        QTest::newRow("Hebrew and Arabic letters")
            << QByteArray("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627")
            << "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627";
        // 0xE9 is not valid UTF-8 here, so each such byte becomes one U+FFFD and the "t" between
        // them survives.
        QTest::newRow("not UTF-8") << QByteArray("\xE9t\xE9") << "\uFFFDt\uFFFD";
    }

    void namesShowTheirDirectionControls()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QCOMPARE(ModelText::display(name.toStdString()), shown);
    }

    void aChangeOfLocaleReachesTheViews()
    {
        SizeFormatter formatter;
        QSignalSpy revisions(&formatter, &SizeFormatter::revisionChanged);
        QCOMPARE(formatter.bytes(1'500), QStringLiteral("1.5 KB"));
        QCOMPARE(formatter.delta(-1'500), QStringLiteral("\u22121.5 KB"));

        formatter.setLocale(QLocale(QLocale::French, QLocale::France));
        // One signal and one revision step for each change; the number gives views something to
        // depend on when they format again.
        QCOMPARE(revisions.count(), 1);
        QCOMPARE(formatter.revision(), 1);
        QCOMPARE(formatter.bytes(1'500), QStringLiteral("1,5 KB"));

        // The system's own change of locale arrives as an event to the application.
        QEvent change(QEvent::LocaleChange);
        // `sendEvent` delivers before it returns, so the count can be checked without waiting.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        QCOMPARE(revisions.count(), 2);
        QCOMPARE(formatter.revision(), 2);
    }
};

QTEST_GUILESS_MAIN(SizeFormatterTests)
#include "SizeFormatterTests.moc"
