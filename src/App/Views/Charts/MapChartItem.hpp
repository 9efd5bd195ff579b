#pragma once

#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "App/Models/ScanModel.hpp"
#include "App/ViewCore/MapFocus.hpp"
#include "App/ViewCore/NodeColoring.hpp"
#include "ChartItem.hpp"

namespace spacehound {

// The colouring a map chart draws with, with the tree it was built for: node numbers mean nothing for
// another tree, so a chart draws without it until the explorer has coloured the tree the chart shows.
struct MapColoring {
    std::weak_ptr<const ScanTree> tree;
    NodeColoring coloring;
};
using SharedColoring = std::shared_ptr<const MapColoring>;

// What lies under a point of a map chart: a node (-1 for the sunburst's smaller items), its size as drawn,
// its category and its depth below the centre.
struct MapHit {
    std::int32_t node = -1;
    std::uint64_t size = 0;
    std::optional<ReclaimCategory> category;
    int depth = 1;

    friend bool operator==(const MapHit&, const MapHit&) = default;
};

class SpaceExplorer;

// The tooltip of what lies under a map chart's pointer: the item's name and its folder or file symbol, its
// size and share of the centre, its category's raw value and the line that says why it is coloured, and
// the field guide's short note. Not `shown` over nothing.
struct MapTooltip {
    Q_GADGET
    QML_VALUE_TYPE(mapTooltip)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString figures MEMBER figures CONSTANT)
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(QString categoryLine MEMBER categoryLine CONSTANT)
    Q_PROPERTY(QString guide MEMBER guide CONSTANT)

public:
    bool shown = false;
    QString title;
    QString symbol;
    QString figures;
    QString category;
    QString categoryLine;
    QString guide;

    friend bool operator==(const MapTooltip&, const MapTooltip&) = default;
};

// A ring-1 segment or a depth-1 tile as assistive technologies present it: a button named after its item,
// with its value, whose press zooms into the node.
struct ChartElement {
    std::int32_t node = 0;
    QString name;
    QString value;

    friend bool operator==(const ChartElement&, const ChartElement&) = default;
};

// The base of the sunburst and the treemap of the map page. It draws what its explorer holds: the scan's
// tree (through its overlay), the colouring, the centre folder and the hovered and selected nodes, read
// from the explorer when it says they changed. The layout is rebuilt when the tree, the overlay, the
// colouring or the centre changes, never per frame.
// The pointer comes in as coordinates (hoverAt, clickAt, leave): the item finds what lies there and tells
// the explorer, and keeps the hit for the tooltip. A new tree or a new centre leaves nothing under the
// pointer until it moves; a recolouring or an overlay change looks again at the same point.
// The base is named in full: the QML type registrar finds a base class only by its qualified name.
class MapChartItem : public spacehound::ChartItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapChart)
    QML_UNCREATABLE("A map chart is a SunburstChart or a TreemapChart.")
    // Where the chart's input comes from and its pointer goes to.
    Q_PROPERTY(spacehound::SpaceExplorer* explorer READ explorer WRITE setExplorer NOTIFY explorerChanged)
    // The centre the chart is laid out for.
    Q_PROPERTY(int center READ center NOTIFY centerChanged)
    // The explorer's hovered and selected nodes: a number, or undefined for none.
    Q_PROPERTY(QVariant hovered READ hovered NOTIFY focusChanged)
    Q_PROPERTY(QVariant selected READ selected NOTIFY focusChanged)
    // The tooltip of what lies under the pointer.
    Q_PROPERTY(spacehound::MapTooltip tooltip READ tooltip NOTIFY hitChanged)
    // Where the tooltip's centre goes: beside the pointer, inside the item.
    Q_PROPERTY(QPointF tooltipCenter READ tooltipCenter NOTIFY pointerChanged)
    // Whether the pointer rests in the sunburst's hole, where a click zooms out (never in the treemap).
    Q_PROPERTY(bool pointerInHole READ pointerInHole NOTIFY pointerChanged)
    Q_MOC_INCLUDE("App/Views/Map/SpaceExplorer.hpp")

public:
    explicit MapChartItem(QQuickItem* parent = nullptr);

    [[nodiscard]] SpaceExplorer* explorer() const;
    void setExplorer(SpaceExplorer* explorer);
    [[nodiscard]] int center() const { return m_center; }
    [[nodiscard]] QVariant hovered() const { return nodeVariant(hoveredNode()); }
    [[nodiscard]] QVariant selected() const { return nodeVariant(selectedNode()); }
    [[nodiscard]] MapTooltip tooltip() const;
    [[nodiscard]] QPointF tooltipCenter() const;
    [[nodiscard]] bool pointerInHole() const { return m_pointerInHole; }

    // The pointer rests at (x, y): the explorer learns the node there, the tooltip names it.
    Q_INVOKABLE void hoverAt(double x, double y);
    // A click at (x, y) with a Qt::MouseButton: the primary button acts on what lies there (each chart its
    // own way); any other button only hovers there, so that a menu opened now is for that node.
    Q_INVOKABLE void clickAt(double x, double y, int button);
    // A double click of the primary button at (x, y); two clicks unless the chart says otherwise.
    Q_INVOKABLE virtual void doubleClickAt(double x, double y);
    // The pointer left the item: nothing is hovered.
    Q_INVOKABLE void leave();

    // The elements of the chart's first level, in drawing order (elementsChanged says when they may differ).
    [[nodiscard]] virtual std::vector<ChartElement> elements() = 0;

Q_SIGNALS:
    void explorerChanged();
    void centerChanged();
    void focusChanged();
    void elementsChanged();
    void hitChanged();
    void pointerChanged();

protected:
    // Called when the tree, the overlay or the colouring changed (the centre is valid for the tree).
    virtual void rebuild() = 0;
    // Called when only the centre changed.
    virtual void recenter() { rebuild(); }

    [[nodiscard]] const ScanModel::Tree& tree() const { return m_tree; }
    [[nodiscard]] const TreeOverlay* overlay() const;
    // The colouring when it was built for the current tree, else an empty one.
    [[nodiscard]] const NodeColoring& nodeColoring() const;
    // The explorer's hovered and selected nodes, while it holds the chart's tree.
    [[nodiscard]] std::optional<std::int32_t> hoveredNode() const;
    [[nodiscard]] std::optional<std::int32_t> selectedNode() const;
    // What lies under a point of the item; none while nothing can be pointed at.
    [[nodiscard]] virtual std::optional<MapHit> hitAt(QPointF point) = 0;
    [[nodiscard]] virtual bool holeContains(QPointF /*point*/) const { return false; }
    // A click of the primary button at a point.
    virtual void click(QPointF point) = 0;
    // Forgets what lay under the pointer (the pointer stays): the tooltip goes until the pointer moves.
    void forgetHit();
    // What QML learns of a node: its name for display, size and category.
    [[nodiscard]] QVariantMap describe(
        std::int32_t node, std::uint64_t size, std::optional<ReclaimCategory> category) const;

private:
    [[nodiscard]] static QVariant nodeVariant(std::optional<std::int32_t> node);
    [[nodiscard]] const MapFocus* focus() const;
    // Follows the explorer's scan model, for its overlay.
    void followScan();
    void followCenter();
    void takeTree();
    // Lays the chart out again for the same centre.
    void refresh();
    void setHit(std::optional<MapHit> hit);

    QPointer<SpaceExplorer> m_explorer;
    QMetaObject::Connection m_overlayConnection;
    ScanModel::Tree m_tree;
    int m_center = 0;
    std::optional<QPointF> m_pointer; // while the pointer is over the item
    std::optional<MapHit> m_hit;
    bool m_pointerInHole = false;
};

} // namespace spacehound
