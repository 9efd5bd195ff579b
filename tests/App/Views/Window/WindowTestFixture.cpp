/*
 * Fills a temporary home with a few known files when constructed, so that the window tests have
 * predictable content to show, and offers QML the calls it cannot make itself. The file manager
 * calls change the one shared FileActions instance, so their effect lasts beyond the test that
 * makes them until restoreFileManagers() runs.
 */
#include "WindowTestFixture.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include "App/Views/Files/FileActions.hpp"
#include "App/Views/Files/PathValue.hpp"
#include "App/Views/QmlSingleton.hpp"

namespace spacehound {

WindowTestFixture::WindowTestFixture()
{
    const std::string& home = homePath();
    for (const char* folder : { "/Pictures", "/Documents", "/Projects/site", "/Downloads" })
        test::makeFolder(home + folder);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(QString::fromStdString(home + "/Pictures/tide.png"), "PNG");
    test::writeFile(home + "/Documents/notes.txt", "First line of the notes.\nSecond line.\n");
    test::writeFile(home + "/Projects/site/index.html", "<p>hello</p>");
    test::writeFile(home + "/Projects/site/style.css", "p { color: teal }");
    test::writeFile(home + "/Downloads/installer.bin", std::string(3000, 'x'));
    // The escape \xE9 ends at the t, which is no hex digit, so the name holds the bytes E9 74 E9.
    test::makeFolder(home + "/Archive \xE9t\xE9");
}

QUrl WindowTestFixture::nonUtf8FolderUrl() const
{
    return QUrl(PathValue::fileUri(homePath() + "/Archive \xE9t\xE9"));
}

QString WindowTestFixture::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void WindowTestFixture::removeFileManagers() const
{
    // A program that is not there: starting it fails as starting a missing xdg-open does.
    const QString missing = QString::fromStdString(homePath() + "/no-such-folder/xdg-open");
    // The launcher ignores its first argument and starts the missing path, which it captures by
    // value because the local is gone once this function returns.
    QmlSingleton<FileActions>::instance()->setFileManagers(
        { QStringLiteral("org.spacehound.test.NoFileManager"),
            [missing](const QString&, const QStringList& arguments) {
                return QProcess::startDetached(missing, arguments);
            } });
}

void WindowTestFixture::restoreFileManagers() const
{
    QmlSingleton<FileActions>::instance()->setFileManagers({});
}

} // namespace spacehound
