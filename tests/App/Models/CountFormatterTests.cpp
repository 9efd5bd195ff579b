/*
 * Checks how CountFormatter turns a number into text. One test runs once for each row of a table,
 * makes the row's locale the process-wide default and compares the digits. The other adds nouns
 * and expects the singular for 1 alone, with 0 taking the plural. Both change the default locale,
 * so it is put back after each run.
 */
#include <QLocale>
#include <QTest>

#include "App/Models/CountFormatter.hpp"

using namespace spacehound;

// Counts are grouped as the current locale groups digits, and carry their noun in the right number.
class CountFormatterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each data row as well as after each test function. The noun test
    // expects "100,001" without choosing a locale, so a default left behind by a row would change
    // its result.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void countsAreGroupedAsTheLocaleGroups_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("grouped");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("small") << english << qint64(999) << "999";
        QTest::newRow("thousands") << english << qint64(1'204) << "1,204";
        QTest::newRow("millions") << english << qint64(12'345'678) << "12,345,678";
        QTest::newRow("negative") << english << qint64(-1'204) << "-1,204";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << qint64(1'234'567)
                                << "1.234.567";
        QTest::newRow("Indian, in twos above the thousands")
            << QLocale(QLocale::English, QLocale::India) << qint64(1'234'567) << "12,34,567";
        QTest::newRow("the C locale groups nothing") << QLocale::c() << qint64(1'234'567) << "1234567";
    }

    void countsAreGroupedAsTheLocaleGroups()
    {
        QFETCH(QLocale, locale);
        QFETCH(qint64, count);
        QFETCH(QString, grouped);
        QLocale::setDefault(locale);
        QCOMPARE(QString::fromStdString(CountFormatter::grouped(count)), grouped);
    }

    void aCountTakesItsNounInTheRightNumber()
    {
        QCOMPARE(CountFormatter::items(0), "0 items");
        QCOMPARE(CountFormatter::items(1), "1 item");
        QCOMPARE(CountFormatter::items(2), "2 items");
        QCOMPARE(CountFormatter::items(100'001), "100,001 items");
        QCOMPARE(CountFormatter::counted(1, "smaller item", "smaller items"), "1 smaller item");
        // French groups with a narrow no-break space, U+202F. Only the digits follow the locale;
        // the noun stays as passed.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(QString::fromStdString(CountFormatter::items(1'204)), QString("1\u202F204 items"));
    }
};

QTEST_GUILESS_MAIN(CountFormatterTests)
#include "CountFormatterTests.moc"
