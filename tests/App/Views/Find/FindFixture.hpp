#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

class AppModel;

// The find page's tests run over the real app model in a temporary home with four files named "report"
// of four kinds, sizes and ages, a page a test deletes, and 600 small memos (more than the table lists). The
// singleton "FindFixture" of "SpacehoundTest"; its app model is published as the singleton "AppModel" of
// "Spacehound", as in the program.
class FindFixture : public QObject {
    Q_OBJECT
    // A tree is shown and neither a scan nor an analysis runs.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    FindFixture();
    ~FindFixture() override;

    [[nodiscard]] AppModel& app() { return *m_app; }
    [[nodiscard]] bool ready() const;

    Q_INVOKABLE void scan();
    // Exact bytes of a path in the home.
    Q_INVOKABLE [[nodiscard]] QByteArray path(const QString& relative) const;
    // Where the tray's item for the path was staged from ("Find"), empty when it is not in the tray.
    Q_INVOKABLE [[nodiscard]] QString stagedFrom(const QString& relative) const;
    Q_INVOKABLE void remove(const QString& relative);

Q_SIGNALS:
    void readyChanged();

private:
    [[nodiscard]] std::string at(const QString& relative) const;

    test::TemporaryHome m_home;
    std::unique_ptr<AppModel> m_app;
};

} // namespace spacehound
