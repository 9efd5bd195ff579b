#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include "App/Models/ModelText.hpp"
#include "App/Models/SizeFormatter.hpp"

using namespace spacehound;

// Sizes take the decimal separator of the current locale, and the views hear when it changes.
class SizeFormatterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void sizesUseTheLocalesDecimalSeparator()
    {
        QCOMPARE(ModelText::bytes(std::uint64_t { 1'500 }), QStringLiteral("1.5 KB"));
        QCOMPARE(ModelText::bytes(-1'500), QStringLiteral("\u22121.5 KB"));
        QCOMPARE(ModelText::byteDelta(12'345'678), QStringLiteral("+12.3 MB"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ModelText::bytes(std::uint64_t { 1'500 }), QStringLiteral("1,5 KB"));
        QCOMPARE(ModelText::bytes(qint64 { 12'345'678 }), QStringLiteral("12,3 MB"));
        QCOMPARE(ModelText::bytes(1'499.5), QStringLiteral("1,5 KB"));
        QCOMPARE(ModelText::byteDelta(-1), QStringLiteral("\u22121 byte"));
        QCOMPARE(ModelText::byteParts(99'940), (ModelText::ByteParts { "99,9", "KB" }));
        // No grouping separator, whatever the locale groups with.
        QCOMPARE(ModelText::bytes(std::uint64_t { 2'000'000'000'000'000'000 }), QStringLiteral("2000 PB"));
    }

    void aChangeOfLocaleReachesTheViews()
    {
        SizeFormatter formatter;
        QSignalSpy revisions(&formatter, &SizeFormatter::revisionChanged);
        QCOMPARE(formatter.bytes(1'500), QStringLiteral("1.5 KB"));
        QCOMPARE(formatter.delta(-1'500), QStringLiteral("\u22121.5 KB"));

        formatter.setLocale(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(revisions.count(), 1);
        QCOMPARE(formatter.revision(), 1);
        QCOMPARE(formatter.bytes(1'500), QStringLiteral("1,5 KB"));

        // The system's own change of locale arrives as an event to the application.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        QCOMPARE(revisions.count(), 2);
        QCOMPARE(formatter.revision(), 2);
    }
};

QTEST_GUILESS_MAIN(SizeFormatterTests)
#include "SizeFormatterTests.moc"
