#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

class AppModel;

namespace test {
class LocalHTTPServer;
}

// The applications page's tests run over the real app model in a temporary home with a system root of
// its own: "Editor" (an XML Info.plist, support files including a launch agent, a feed offering a newer
// version, a real program in its folder that the fixture can start), "Viewer" (a binary Info.plist, a
// feed saying it is current), "Broken" (a feed that is not XML), "Silent" (a feed whose server never
// answers), Apple's "Notes", an application folder that is a link, two bundles whose Info.plist is damaged
// or missing, a Flatpak whose metadata is garbled, leftovers of an application that is gone, and an
// autostart entry of the user's and one of the system's. The feeds come from HTTP servers on 127.0.0.1. The
// singleton "AppsFixture" of "SpacehoundTest"; its app model is published as the singleton "AppModel" of
// "Spacehound".
class ApplicationsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString editorPath READ editorPath CONSTANT)
    Q_PROPERTY(bool editorRuns READ editorRuns NOTIFY editorRunsChanged)

public:
    explicit ApplicationsFixture(QObject* parent = nullptr);
    ~ApplicationsFixture() override;

    [[nodiscard]] AppModel& app() { return *m_app; }
    [[nodiscard]] QString home() const;
    [[nodiscard]] QString editorPath() const;
    [[nodiscard]] bool editorRuns() const;

    // Starts and quits the program inside Editor's folder.
    Q_INVOKABLE void startEditor();
    Q_INVOKABLE void quitEditor();
    // The staged item's source and category ("Applications/userSelected"), or "" when it is not staged.
    Q_INVOKABLE [[nodiscard]] QString stagedAs(const QByteArray& path) const;
    Q_INVOKABLE void unstageAll();
    // The text of the user's autostart entry of that file name, "" when it has none.
    Q_INVOKABLE [[nodiscard]] QString userAutostart(const QString& fileName) const;
    // Puts a plain file where the user's autostart folder stands (the folder set aside), so that writing an
    // entry fails whoever runs the test; and puts the folder back.
    Q_INVOKABLE void breakAutostart(bool broken);

Q_SIGNALS:
    void editorRunsChanged();

private:
    test::TemporaryHome m_home;
    std::string m_root;
    std::unique_ptr<test::LocalHTTPServer> m_server;
    std::unique_ptr<test::LocalHTTPServer> m_silentServer;
    std::unique_ptr<AppModel> m_app;
    QProcess m_editor;
};

} // namespace spacehound
