#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "App/Models/ScanValues.hpp"
#include "AppFixture.hpp"

namespace spacehound {

// Real data for the chart tests: the sample home (projects, caches, videos, a name that is not UTF-8, a
// name of 255 bytes) and the app model that scans and colours it, which the map charts draw through
// explorers of their own, and the startup disk's volume. The singleton "ChartFixture" of "SpacehoundTest".
class ChartFixture : public AppFixture {
    Q_OBJECT
    Q_PROPERTY(spacehound::AppModel* app READ appModel CONSTANT)
    Q_PROPERTY(spacehound::VolumeDetails rootVolume READ rootVolume CONSTANT)
    // The root's children as disk-bar segments ({ id, title, bytes, color }), once the scan is done.
    Q_PROPERTY(QVariantList barSegments READ barSegments NOTIFY scanned)
    Q_PROPERTY(double rootBytes READ rootBytes NOTIFY scanned)
    // How many scans have delivered a tree.
    Q_PROPERTY(int scansFinished READ scansFinished NOTIFY scanned)

public:
    ChartFixture();

    [[nodiscard]] AppModel* appModel() const { return &app(); }
    [[nodiscard]] VolumeDetails rootVolume() const;
    [[nodiscard]] QVariantList barSegments() const;
    [[nodiscard]] double rootBytes() const;
    [[nodiscard]] int scansFinished() const { return m_scansFinished; }

    // Puts the item at a path in the home into the cleanup tray as Trash, or takes it out again.
    Q_INVOKABLE void stageAsTrash(const QString& relative, bool staged);

Q_SIGNALS:
    void scanned();

private:
    int m_scansFinished = 0;
};

} // namespace spacehound
