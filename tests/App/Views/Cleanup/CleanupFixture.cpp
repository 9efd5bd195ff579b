/*
 * Fills a home with files of known sizes and ages for the cleanup tests, and lets QML act on them
 * from outside the app. Paths relative to the home become real ones through at(), while shown()
 * gives the text that the views and the Trash tools print. One helper process at most holds a file
 * open; starting another, calling release() or destroying the fixture ends it.
 */
#include "CleanupFixture.hpp"

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

constexpr int generousMs = 60000;

} // namespace

CleanupFixture::CleanupFixture()
    : FixtureHome(NameBytes::latin1)
{
    write(".cache/pip/http/wheel.bin", 120000);
    // More caches than a rule shows before "Show all": 41 app caches, two of them old.
    for (int i = 0; i < 41; ++i)
        write(QString(".cache/app%1/blob.bin").arg(i, 2, 10, QLatin1Char('0')), 4000 + i * 100);
    // Ages are set after the files are written, because adding an entry to a folder renews its
    // modification time.
    test::backdate(at(".cache/app00"), 60);
    test::backdate(at(".cache/app01"), 45);
    write("Projects/stale-app/package.json", 40);
    write("Projects/stale-app/node_modules/left-pad/index.js", 90000);
    test::backdate(at("Projects/stale-app"), 100);
    write("Downloads/old-installer.zip", 200000);
    test::backdate(at("Downloads/old-installer.zip"), 200);
    write("Documents/held-open.log", 40000);
    write("Documents/vanishing.txt", 30000);
    write("Documents/changing.txt", 20000);
    // In Latin-1 each accented letter is one byte, which makes this name invalid as UTF-8.
    write(QString::fromLatin1("Documents/r\xE9sum\xE9.txt"), 50000);
}

CleanupFixture::~CleanupFixture()
{
    release();
}

void CleanupFixture::write(const QString& relative, int bytes) const
{
    const std::string path = at(relative);
    test::makeFolder(Paths::parent(path));
    std::string contents(static_cast<std::size_t>(bytes), '\0');
    // The contents repeat for the same path length and size: letters stepping by 7 through the
    // alphabet, starting at an offset taken from the path's length.
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>('a' + (i * 7 + path.size()) % 26);
    test::writeFile(path, contents);
}

bool CleanupFixture::holdOpen(const QString& relative)
{
    // Ends an earlier holder first, so the file it held is free again.
    release();
    m_holder = std::make_unique<QProcess>();
    // The file becomes the process's standard input, which "sleep" keeps open without reading.
    m_holder->setStandardInputFile(QString::fromStdString(at(relative)));
    m_holder->start(QStringLiteral("sleep"), { QStringLiteral("600") });
    return m_holder->waitForStarted(generousMs);
}

void CleanupFixture::release()
{
    if (!m_holder)
        return;
    m_holder->kill();
    // Waits for the exit, so the file is closed by the time this returns.
    m_holder->waitForFinished(generousMs);
    m_holder.reset();
}

bool CleanupFixture::removeFromTrash(const QString& relative) const
{
    QProcess trashRm;
    trashRm.start(QStringLiteral("trash-rm"), { QString::fromStdString(Text::displayString(at(relative))) });
    return trashRm.waitForFinished(generousMs) && trashRm.exitCode() == 0;
}

QStringList CleanupFixture::trashListing() const
{
    QProcess trashList;
    trashList.start(QStringLiteral("trash-list"), {});
    if (!trashList.waitForFinished(generousMs) || trashList.exitCode() != 0)
        return { QStringLiteral("trash-list failed") };
    // "2026-12-16 23:40:02 /home/…/Documents/vanishing.txt": the date, the time, then the path.
    QStringList paths;
    // Fields 0 and 1 are the date and the time; everything from field 2 on is the path, so spaces
    // within it survive.
    for (const QString& line :
        QString::fromUtf8(trashList.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        paths.append(line.section(QLatin1Char(' '), 2));
    // Sorted, so that expected lists do not depend on the order in which the tool prints.
    paths.sort();
    return paths;
}

QString CleanupFixture::shown(const QString& relative) const
{
    return QString::fromStdString(Text::displayString(at(relative)));
}

} // namespace spacehound
