#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

class AppModel;
struct SearchGate;

// The duplicates page's tests run over the real app model in a temporary home with three groups of
// copies: a picture in three places, a report and its backup, and a program built twice (one copy in a
// build folder), beside files that have no copy. The duplicate search can be held at its start, with a
// progress report shown, or made to fail. The singleton "DuplicatesFixture" of "SpacehoundTest"; its app
// model is published as the singleton "AppModel" of "Spacehound", as in the program.
class DuplicatesFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    // A tree is shown and neither a scan nor an analysis nor a cleanup runs.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    DuplicatesFixture();
    ~DuplicatesFixture() override;

    [[nodiscard]] AppModel& app() { return *m_app; }
    [[nodiscard]] QString home() const;
    [[nodiscard]] bool ready() const;

    Q_INVOKABLE void scan();
    // Exact bytes of a path in the home, as the models hand paths to the views; its file URL.
    Q_INVOKABLE [[nodiscard]] QByteArray path(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] QUrl url(const QString& relative) const;
    // The bytes the item takes on disk, -1 when it is gone.
    Q_INVOKABLE [[nodiscard]] double allocated(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] bool exists(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] bool isStaged(const QString& relative) const;
    Q_INVOKABLE void remove(const QString& relative);
    // Lays the home out again, bringing back what a test removed or cleaned up.
    Q_INVOKABLE void restore();
    // The next searches stop after their first report ("Comparing first and last 64 KB", 1 of 3) until
    // released or stopped.
    Q_INVOKABLE void holdSearch();
    Q_INVOKABLE void releaseSearch();
    // The next search fails with `message`.
    Q_INVOKABLE void failNextSearch(const QString& message);

Q_SIGNALS:
    void readyChanged();

private:
    [[nodiscard]] std::string at(const QString& relative) const;

    test::TemporaryHome m_home;
    std::shared_ptr<SearchGate> m_gate;
    std::unique_ptr<AppModel> m_app;
};

} // namespace spacehound
