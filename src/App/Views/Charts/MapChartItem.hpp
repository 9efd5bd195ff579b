#pragma once

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "App/Models/ScanModel.hpp"
#include "App/ViewCore/NodeColoring.hpp"
#include "ChartItem.hpp"

namespace spacehound {

// The colouring a map chart draws with, with the tree it was built for: node numbers mean nothing for
// another tree, so a chart draws without it once its scan holds a newer tree. QML passes it along
// unchanged (a QVariant holding a SharedColoring).
struct MapColoring {
    std::weak_ptr<const ScanTree> tree;
    NodeColoring coloring;
};
using SharedColoring = std::shared_ptr<const MapColoring>;

// A ring-1 segment or a depth-1 tile as assistive technologies present it: a button named after its item,
// with its value, whose press zooms into the node.
struct ChartElement {
    std::int32_t node = 0;
    QString name;
    QString value;

    friend bool operator==(const ChartElement&, const ChartElement&) = default;
};

// The base of the sunburst and the treemap: the scan whose tree they draw (through its overlay), the
// centre folder, the colouring, and the hovered and selected nodes (a number, or undefined for none).
// The layout is rebuilt when the tree, the overlay, the colouring or the centre changes, never per frame;
// a new tree puts the centre back at its root and forgets the hovered and selected nodes.
// The base is named in full: the QML type registrar finds a base class only by its qualified name.
class MapChartItem : public spacehound::ChartItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(spacehound::ScanModel* scan READ scan WRITE setScan NOTIFY scanChanged)
    Q_PROPERTY(int center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(QVariant coloring READ coloring WRITE setColoring NOTIFY coloringChanged)
    Q_PROPERTY(QVariant hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(QVariant selected READ selected WRITE setSelected NOTIFY selectedChanged)

public:
    explicit MapChartItem(QQuickItem* parent = nullptr);

    [[nodiscard]] ScanModel* scan() const { return m_scan; }
    void setScan(ScanModel* scan);
    [[nodiscard]] int center() const { return m_center; }
    void setCenter(int center);
    [[nodiscard]] QVariant coloring() const { return QVariant::fromValue(m_coloring); }
    void setColoring(const QVariant& coloring);
    [[nodiscard]] QVariant hovered() const { return nodeVariant(m_hovered); }
    void setHovered(const QVariant& node);
    [[nodiscard]] QVariant selected() const { return nodeVariant(m_selected); }
    void setSelected(const QVariant& node);

    // Where a tooltip for the pointer at (x, y) is centred so that it stays beside the pointer and inside.
    Q_INVOKABLE QPointF tooltipCenter(double x, double y) const;

    // The elements of the chart's first level, in drawing order (elementsChanged says when they may differ).
    [[nodiscard]] virtual std::vector<ChartElement> elements() = 0;

Q_SIGNALS:
    void scanChanged();
    void centerChanged();
    void coloringChanged();
    void hoveredChanged();
    void selectedChanged();
    void elementsChanged();

protected:
    // Called when the tree, the overlay or the colouring changed (the centre is valid for the tree).
    virtual void rebuild() = 0;
    // Called when only the centre changed.
    virtual void recenter() { rebuild(); }

    [[nodiscard]] const ScanModel::Tree& tree() const { return m_tree; }
    [[nodiscard]] const TreeOverlay* overlay() const;
    // The colouring when it was built for the current tree, else an empty one.
    [[nodiscard]] const NodeColoring& nodeColoring() const;
    [[nodiscard]] std::optional<std::int32_t> hoveredNode() const { return m_hovered; }
    [[nodiscard]] std::optional<std::int32_t> selectedNode() const { return m_selected; }
    // What QML learns of a node: its name for display, size and category.
    [[nodiscard]] QVariantMap describe(
        std::int32_t node, std::uint64_t size, std::optional<ReclaimCategory> category) const;

private:
    [[nodiscard]] static QVariant nodeVariant(std::optional<std::int32_t> node);
    [[nodiscard]] static std::optional<std::int32_t> nodeOf(const QVariant& value);
    void takeTree();

    QPointer<ScanModel> m_scan;
    ScanModel::Tree m_tree;
    int m_center = 0;
    SharedColoring m_coloring;
    std::optional<std::int32_t> m_hovered;
    std::optional<std::int32_t> m_selected;
};

} // namespace spacehound

Q_DECLARE_METATYPE(spacehound::SharedColoring)
