#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Applications/ApplicationsLists.hpp"

namespace spacehound {

// The applications page's login items tab: the autostart entries by where they are installed (the user's
// own, then every user's), each with its switch. Every entry can be switched for this user; while the
// user's autostart folder cannot be written, every row shows the lock with the reason instead. A switch
// shows the state read from the entries, so it moves only once they were read again. The tab calls shown()
// each time it is shown, which reads them again. Made and kept by the applications presenter; main thread
// only.
class LoginItemsPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications presenter.")
    Q_PROPERTY(spacehound::LoginItemList* rows READ rows CONSTANT)
    Q_PROPERTY(bool canSwitch READ canSwitch NOTIFY changed)
    Q_PROPERTY(QString lockReason READ lockReason NOTIFY changed)

public:
    explicit LoginItemsPresenter(QObject* parent = nullptr);

    void setApp(AppModel* app);

    [[nodiscard]] LoginItemList* rows() { return &m_rows; }
    [[nodiscard]] bool canSwitch() const { return lockReason().isEmpty(); }
    [[nodiscard]] QString lockReason() const;

    Q_INVOKABLE void shown();
    // A row's switch: true turns the entry on.
    Q_INVOKABLE void setEnabled(const QByteArray& plistPath, bool enabled);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QPointer<AppModel> m_app;
    LoginItemList m_rows;
};

} // namespace spacehound
