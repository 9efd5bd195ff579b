#pragma once

#include <QtQml/qqmlregistration.h>

#include <vector>

#include "App/ViewCore/TreemapTile.hpp"
#include "MapChartItem.hpp"

namespace spacehound {

// The treemap of the map: the centre's children as tiles filling the item, large folders framing their
// own children. The tiles are built for the item's size and kept until an input or the size changes.
// The base is named in full: the QML type registrar finds a base class only by its qualified name.
class TreemapChartItem : public spacehound::MapChartItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TreemapChart)
    Q_PROPERTY(int tileCount READ tileCount NOTIFY tilesChanged)

public:
    explicit TreemapChartItem(QQuickItem* parent = nullptr);

    [[nodiscard]] int tileCount();

    // The tile under a point: its node, depth, name, size, category and whether it frames children;
    // null outside every tile. What the pointer finds there, described for the tests.
    Q_INVOKABLE QVariant tileAt(double x, double y);
    // A double click of the primary button at (x, y) zooms into the folder there, or into the folder
    // that frames a file.
    void doubleClickAt(double x, double y) override;

    [[nodiscard]] std::vector<ChartElement> elements() override;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void tilesChanged();

protected:
    void rebuild() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    [[nodiscard]] std::optional<MapHit> hitAt(QPointF point) override;
    // Selects the tile's node, or nothing outside every tile.
    void click(QPointF point) override;

private:
    const std::vector<TreemapTile>& tiles();
    // The tile under `point`, or none.
    [[nodiscard]] const TreemapTile* tileUnder(QPointF point);

    std::vector<TreemapTile> m_tiles;
    bool m_stale = true;
};

} // namespace spacehound
