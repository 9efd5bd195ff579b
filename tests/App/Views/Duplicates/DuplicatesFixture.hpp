#pragma once

#include <QString>

#include <memory>

#include "AppFixture.hpp"

namespace spacehound {

struct SearchGate;

// The duplicates page's tests run over the real app model in a temporary home with three groups of
// copies: a picture in three places, a report and its backup, and a program built twice (one copy in a
// build folder), beside files that have no copy. The duplicate search can be held at its start, with a
// progress report shown, or made to fail. The singleton "DuplicatesFixture" of "SpacehoundTest".
class DuplicatesFixture : public AppFixture {
    Q_OBJECT

public:
    DuplicatesFixture();
    ~DuplicatesFixture() override;

    // The bytes the item takes on disk, -1 when it is gone.
    Q_INVOKABLE [[nodiscard]] double allocated(const QString& relative) const;
    // Lays the home out again, bringing back what a test removed or cleaned up.
    Q_INVOKABLE void restore();
    // The next searches stop after their first report ("Comparing first and last 64 KB", 1 of 3) until
    // released or stopped.
    Q_INVOKABLE void holdSearch();
    Q_INVOKABLE void releaseSearch();
    // The next search fails with `message`.
    Q_INVOKABLE void failNextSearch(const QString& message);
    // Gives the file at `existing` one more name, `name` (folders made as needed).
    Q_INVOKABLE void link(const QString& existing, const QString& name) const;

private:
    std::shared_ptr<SearchGate> m_gate;
};

} // namespace spacehound
