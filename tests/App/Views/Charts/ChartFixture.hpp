#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "App/Models/ScanModel.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {

// Real data for the chart tests: the sample home laid out in a temporary folder (projects, caches, videos,
// a name that is not UTF-8, a name of 255 bytes), the scan model that scans it, a colouring of a few of its
// folders and the startup disk's volume. The singleton "ChartFixture" of "SpacehoundTest".
class ChartFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(spacehound::ScanModel* scan READ scan CONSTANT)
    Q_PROPERTY(QVariant coloring READ coloring NOTIFY coloringChanged)
    Q_PROPERTY(QVariantMap rootVolume READ rootVolume CONSTANT)
    // The root's children as disk-bar segments ({ id, title, bytes, color }), once the scan is done.
    Q_PROPERTY(QVariantList barSegments READ barSegments NOTIFY coloringChanged)
    Q_PROPERTY(double rootBytes READ rootBytes NOTIFY coloringChanged)
    // How many scans have delivered a tree.
    Q_PROPERTY(int scansFinished READ scansFinished NOTIFY coloringChanged)

public:
    explicit ChartFixture(QObject* parent = nullptr);

    [[nodiscard]] ScanModel* scan() { return &m_scan; }
    [[nodiscard]] QVariant coloring() const { return m_coloring; }
    [[nodiscard]] QVariantMap rootVolume() const;
    [[nodiscard]] QVariantList barSegments() const;
    [[nodiscard]] double rootBytes() const;
    [[nodiscard]] int scansFinished() const { return m_scansFinished; }

    // Scans the fixture folder; `scan.hasTree` turns true when it is done.
    Q_INVOKABLE void start();
    // The node at a path relative to the fixture folder, or -1.
    Q_INVOKABLE int nodeAt(const QString& relativePath) const;
    // A colouring that puts `node` in the Trash category, built for the scanned tree or for another one.
    Q_INVOKABLE QVariant trashColoring(int node, bool forScannedTree) const;

Q_SIGNALS:
    void coloringChanged();

private:
    void buildColoring();

    test::TemporaryFolder m_folder; // removes names that are not UTF-8 too
    std::shared_ptr<const ScanTree> m_otherTree;
    ScanModel m_scan;
    QVariant m_coloring;
    int m_scansFinished = 0;
};

} // namespace spacehound
