#pragma once

#include <QString>

#include "AppFixture.hpp"

namespace spacehound {

// The map and overview pages' tests run over the real app model in the sample home (caches, old
// downloads, a stale project, videos, documents with a name that is not UTF-8 and one of 255 bytes). The
// singleton "MapFixture" of "SpacehoundTest".
class MapPageFixture : public AppFixture {
    Q_OBJECT

public:
    MapPageFixture();

    // Moves everything staged to the Trash.
    Q_INVOKABLE void cleanUp();
    // The node's size as the map shows it (after cleanups), in bytes.
    Q_INVOKABLE [[nodiscard]] double shownSize(int node) const;
    Q_INVOKABLE [[nodiscard]] int visibleChildCount(int node) const;
    // `count` empty files in a new folder, and one of 64 KiB so the folder has a size.
    Q_INVOKABLE void makeManyFiles(const QString& relative, int count);
};

} // namespace spacehound
