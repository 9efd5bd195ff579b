#include "WindowTestFixture.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include "App/Views/Files/PathValue.hpp"

namespace spacehound {

WindowTestFixture::WindowTestFixture()
{
    const std::string& home = m_home.home();
    for (const char* folder : { "/Pictures", "/Documents", "/Projects/site", "/Downloads" })
        test::makeFolder(home + folder);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(QString::fromStdString(home + "/Pictures/tide.png"), "PNG");
    test::writeFile(home + "/Documents/notes.txt", "First line of the notes.\nSecond line.\n");
    test::writeFile(home + "/Projects/site/index.html", "<p>hello</p>");
    test::writeFile(home + "/Projects/site/style.css", "p { color: teal }");
    test::writeFile(home + "/Downloads/installer.bin", std::string(3000, 'x'));
    test::makeFolder(home + "/Archive \xE9t\xE9");
}

QUrl WindowTestFixture::nonUtf8FolderUrl() const
{
    return QUrl(PathValue::fileUri(m_home.home() + "/Archive \xE9t\xE9"));
}

QByteArray WindowTestFixture::path(const QString& relative) const
{
    return QByteArray::fromStdString(m_home.home() + "/") + relative.toUtf8();
}

QUrl WindowTestFixture::url(const QString& relative) const
{
    return QUrl(PathValue::fileUri(path(relative).toStdString()));
}

void WindowTestFixture::keyClick(QWindow* window, int key, int modifiers) const
{
    QTest::keyClick(window, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
}

} // namespace spacehound

namespace spacehound {

QString WindowTestFixture::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

bool WindowTestFixture::grab(QWindow* window, const QString& path) const
{
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    return quickWindow && quickWindow->grabWindow().save(path, "PNG");
}

} // namespace spacehound
