#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Applications/ApplicationsLists.hpp"

namespace spacehound {

// The applications page's updates tab: every application not made by Apple with its update state, those
// with an update first. While a check runs the rows change in place as the answers come, in the batches the
// apps model hands them over in; they take their order when the check ends, so that thousands of answers
// neither rebuild nor reorder the list each. The tab checks every feed once by itself, the first time it is
// shown after the applications were read (or as soon as they are, while it is shown); after that only
// "Check Again" does.
// The tab calls shown() and hidden() as it comes and goes. Made and kept by the applications presenter;
// main thread only.
class UpdatesPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications presenter.")
    Q_PROPERTY(spacehound::AppUpdateList* rows READ rows CONSTANT)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY changed)
    Q_PROPERTY(bool canCheckAgain READ canCheckAgain NOTIFY changed)

public:
    // Starts a program detached (the program, its arguments); true when it started.
    using Launcher = std::function<bool(const QString&, const QStringList&)>;

    explicit UpdatesPresenter(QObject* parent = nullptr);

    void setApp(AppModel* app);
    // Tests see what "Open" starts.
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    [[nodiscard]] AppUpdateList* rows() { return &m_rows; }
    [[nodiscard]] bool isChecking() const;
    [[nodiscard]] bool canCheckAgain() const;

    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();
    Q_INVOKABLE void checkAgain();
    // "Open" of a row with an update: an AppImage runs, an application with a desktop entry is started
    // through it, anything else is opened as a file. A failure is not reported.
    Q_INVOKABLE void open(const QByteArray& path);
    // "App Store".
    Q_INVOKABLE void openAppStore();

Q_SIGNALS:
    void changed();

private:
    // Every row, in order.
    void refresh();
    // Every row's state where it stands while a check runs, else refresh().
    void refreshStates();
    [[nodiscard]] AppUpdateRow rowOf(const InstalledApp& app) const;
    // `row` with the update state of `app` as the apps model holds it now.
    [[nodiscard]] AppUpdateRow withState(AppUpdateRow row, const InstalledApp& app) const;
    void checkIfNeeded();

    QPointer<AppModel> m_app;
    bool m_isShown = false;
    Launcher m_launcher;
    AppUpdateList m_rows;
};

} // namespace spacehound
