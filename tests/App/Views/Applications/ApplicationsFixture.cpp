/*
 * Builds a temporary home and system root full of applications, support files and autostart
 * entries, then starts the app model over them for the QML tests. Local servers answer the update
 * checks, so they must run before the bundles are written, as their addresses go into the
 * Info.plist files. The app model is made last, when the files are in place. The remaining methods
 * let a test run the editor, look at the tray and the autostart folder, and make writing there
 * fail.
 */
#include "ApplicationsFixture.hpp"

#include <sys/stat.h>

#include <QSettings>

#include <filesystem>
#include <string>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Shell/AppSettings.hpp"
#include "AppFixture.hpp"
#include "AppInventory/Fixture.hpp"
#include "AppInventory/LocalHTTPServer.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

namespace {

using test::LocalHTTPServer;
using test::writeFileAt;

// The short version is what people read and the other is the build number; info() derives the
// installed build number in the same way, so the two can be compared.
std::string feed(const std::string& shortVersion, const std::string& version)
{
    return "<?xml version=\"1.0\"?>\n"
           "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
           "<enclosure url=\"https://example.com/app.zip\" sparkle:version=\""
        + version + "\" sparkle:shortVersionString=\"" + shortVersion + "\"/></item></channel></rss>";
}

void answer(const std::string& path, int connection)
{
    if (path == "/editor")
        LocalHTTPServer::reply(connection, 200, feed("3.1", "310"));
    else if (path == "/viewer")
        LocalHTTPServer::reply(connection, 200, feed("2.0", "200"));
    else
        LocalHTTPServer::reply(connection, 200, "this is not a feed");
}

// The build number is the version without dots and with a 0 added: "3.0" gives "300". An empty
// feedURL leaves the key out, giving an application without an update feed.
std::string info(const std::string& identifier, const std::string& version, const std::string& feedURL)
{
    std::string body = test::plistString("CFBundleIdentifier", identifier)
        + test::plistString("CFBundleShortVersionString", version)
        + test::plistString(
            "CFBundleVersion", QString::fromStdString(version).remove('.').toStdString() + "0");
    if (!feedURL.empty())
        body += test::plistString("SUFeedURL", feedURL);
    return body;
}

} // namespace

ApplicationsFixture::ApplicationsFixture(QObject* parent)
    : QObject(parent)
    , m_root(m_home.root() / "system")
    , m_server(std::make_unique<LocalHTTPServer>(answer))
    , m_silentServer(std::make_unique<LocalHTTPServer>(
          [](const std::string&, int connection) { LocalHTTPServer::waitForClientToLeave(connection); }))
{
    ::setenv("no_proxy", "127.0.0.1", 1);
    const std::string& home = m_home.home();
    const std::string editor = m_root + "/Applications/Editor.app";
    test::makeBundle(editor, info("com.example.Editor", "3.0", m_server->url("/editor")));
    // A real program under the bundle's path, so that a running process can be traced to Editor.
    // It needs the execute permission to be started.
    std::filesystem::copy_file("/bin/sleep", editor + "/Contents/MacOS/editor");
    ::chmod((editor + "/Contents/MacOS/editor").c_str(), 0755);
    test::makeBundle(m_root + "/Applications/Viewer.app",
        info("com.example.Viewer", "2.0", m_server->url("/viewer")), test::PlistFormat::binary);
    writeFileAt(m_root + "/Applications/Viewer.app/Contents/MacOS/viewer", std::string(120000, 'v'));
    test::makeBundle(
        m_root + "/Applications/Broken.app", info("com.example.Broken", "1.0", m_server->url("/broken")));
    test::makeBundle(home + "/Applications/Notes.app", info("com.apple.Notes", "4.0", {}));
    test::makeSymlink(m_root + "/Applications/Viewer.app", m_root + "/Applications/Linked.app");
    test::makeBundle(
        m_root + "/Applications/Silent.app", info("com.example.Silent", "1.0", m_silentServer->url("/feed")));
    // The text breaks off inside a closing tag, so the file exists but cannot be parsed;
    // Missing.app below has a Contents folder and no Info.plist at all.
    writeFileAt(m_root + "/Applications/Damaged.app/Contents/Info.plist",
        "<?xml version=\"1.0\"?><plist><dict><key>CFBundleIdentifier</ke");
    test::makeFolder(m_root + "/Applications/Missing.app/Contents/MacOS");
    test::makeFlatpak(m_root + "/var/lib/flatpak", "org.example.Garbled", "\x01\x02 not a desktop entry \xff",
        "<component><name>Garbled");

    // These are tied to Editor by its identifier in their names and come to 804000 bytes. The two
    // com.gone items after them match no installed bundle, which makes them leftovers.
    writeFileAt(home + "/Library/Application Support/com.example.Editor/state", std::string(300000, 's'));
    writeFileAt(home + "/Library/Caches/com.example.Editor/cache.db", std::string(500000, 'c'));
    writeFileAt(home + "/Library/LaunchAgents/com.example.Editor.helper.plist", std::string(4000, 'a'));
    writeFileAt(home + "/Library/Containers/com.gone.tool/data", std::string(400000, 'x'));
    writeFileAt(home + "/Library/Preferences/com.gone.small.plist", std::string(9000, 'p'));

    writeFileAt(
        home + "/.config/autostart/agent.desktop", test::desktopEntry("Agent", "Exec=agent --quiet\n"));
    writeFileAt(m_root + "/etc/xdg/autostart/indexer.desktop",
        test::desktopEntry("Indexer", "Exec=/usr/bin/indexer\nX-GNOME-AutoRestart=true\n"));

    // Set before the app model is made, so that it starts past onboarding. The temporary QSettings
    // writes its change out when it is destroyed at the end of this statement.
    QSettings(AppSettings::standardFilePath(), QSettings::IniFormat).setValue("hasCompletedOnboarding", true);
    AppModel::Options options;
    options.applicationsRoot = m_root;
    m_app = std::make_unique<AppModel>(std::move(options), nullptr);
    connect(&m_editor, &QProcess::stateChanged, this, &ApplicationsFixture::editorRunsChanged);
}

ApplicationsFixture::~ApplicationsFixture()
{
    // The order matters: the program is stopped first, then the app model goes while the servers
    // still stand. The silent server's handler waits for its client to leave, so the model's
    // requests should have ended before that server is destroyed.
    quitEditor();
    m_app.reset();
    m_server.reset();
    m_silentServer.reset();
}

QString ApplicationsFixture::home() const
{
    return QString::fromStdString(m_home.home());
}

QString ApplicationsFixture::editorPath() const
{
    return QString::fromStdString(m_root + "/Applications/Editor.app");
}

bool ApplicationsFixture::editorRuns() const
{
    // Starting does not count as running, so the change signal can arrive while this still gives
    // false.
    return m_editor.state() == QProcess::Running;
}

void ApplicationsFixture::startEditor()
{
    if (m_editor.state() != QProcess::NotRunning)
        return;
    m_editor.start(editorPath() + QStringLiteral("/Contents/MacOS/editor"), { QStringLiteral("1000") });
    // Blocks until the process has started, so a test can read editorRuns straight after the call.
    m_editor.waitForStarted();
}

void ApplicationsFixture::quitEditor()
{
    if (m_editor.state() == QProcess::NotRunning)
        return;
    m_editor.kill();
    m_editor.waitForFinished();
}

QString ApplicationsFixture::stagedAs(const QByteArray& path) const
{
    for (const StagedItem& item : m_app->tray()->items()) {
        // Compared as bytes, since a path that is not valid UTF-8 would not survive a round trip
        // through QString.
        if (ModelText::exactBytes(item.path) == path)
            return QString::fromStdString(item.source + "/" + std::string(rawValue(item.category)));
    }
    return {};
}

void ApplicationsFixture::unstageAll()
{
    m_app->tray()->unstageAll();
}

QString ApplicationsFixture::userAutostart(const QString& fileName) const
{
    const std::string path = m_home.home() + "/.config/autostart/" + fileName.toStdString();
    // Also gives an empty text while breakAutostart has a file in the folder's place, as the path
    // then leads nowhere.
    return std::filesystem::is_regular_file(path) ? QString::fromStdString(test::readFile(path)) : QString();
}

void ApplicationsFixture::breakAutostart(bool broken)
{
    const std::string folder = m_home.home() + "/.config/autostart";
    // A file in the folder's place stops even root from writing an entry, which removing
    // permissions would not. Calls must alternate, true and then false: restoring without breaking
    // first would try to remove a folder that is not empty, and that throws.
    if (broken) {
        std::filesystem::rename(folder, folder + ".aside");
        writeFileAt(folder, "not a folder");
    } else {
        std::filesystem::remove(folder);
        std::filesystem::rename(folder + ".aside", folder);
    }
}

void setUpViewTest(QQmlEngine&)
{
    publishAppFixture<ApplicationsFixture>("AppsFixture", HomePlace::systemTemporary);
}

} // namespace spacehound
