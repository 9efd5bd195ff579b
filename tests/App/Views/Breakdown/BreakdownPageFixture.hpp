#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

class AppModel;

// The breakdown page's tests run over the real app model in a temporary home, with the system places
// (/usr, /usr/share, /var/log, /opt, other users in /home) laid out in a folder of their own and a disk of
// 100 GB with 40 GB in use, no swap table and no disk tools. The singleton "BreakdownFixture" of
// "SpacehoundTest"; its app model is published as the singleton "AppModel" of "Spacehound".
class BreakdownPageFixture : public QObject {
    Q_OBJECT
    // Neither a scan nor a measurement runs.
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)

public:
    explicit BreakdownPageFixture(QObject* parent = nullptr);
    ~BreakdownPageFixture() override;

    [[nodiscard]] AppModel& app() { return *m_app; }
    [[nodiscard]] bool idle() const;
    // Puts an AppImage in the home's Applications folder, so the next measurement has an apps group.
    Q_INVOKABLE void addApplication() const;

Q_SIGNALS:
    void idleChanged();

private:
    test::TemporaryHome m_home;
    test::TemporaryFolder m_system;
    std::unique_ptr<AppModel> m_app;
};

} // namespace spacehound
