/*
 * Gathers layout requests and answers them in one pass. The setters, the child signals and a
 * change of width only call polish(), so several changes before a frame cost one updatePolish().
 * That pass measures the visible children, has FlowRows place them, moves them and reports the
 * implicit size.
 */
#include "FlowLayout.hpp"

#include <limits>

#include "App/ViewCore/FlowRows.hpp"

namespace spacehound {

FlowLayout::FlowLayout(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void FlowLayout::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void FlowLayout::setRowSpacing(qreal rowSpacing)
{
    if (qFuzzyCompare(rowSpacing, m_rowSpacing))
        return;
    m_rowSpacing = rowSpacing;
    Q_EMIT rowSpacingChanged();
    polish();
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem* child = data.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Drops the three connections made on adding, or a child moved elsewhere would go on
        // asking for layouts here.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Rows break by width alone; the height often changes through updatePolish() itself and needs
    // no new pass.
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        polish();
}

void FlowLayout::updatePolish()
{
    QList<QQuickItem*> children;
    std::vector<FlowRows::Size> sizes;
    for (QQuickItem* child : childItems()) {
        if (!child->isVisible())
            continue;
        children.append(child);
        sizes.push_back({ child->implicitWidth(), child->implicitHeight() });
    }
    // Without a width set from outside, width() is just the implicit width of the last pass, and
    // breaking rows at it would hold the layout to an old size.
    const double maxWidth = widthValid() ? width() : std::numeric_limits<double>::infinity();
    const auto placements = FlowRows::place(sizes, maxWidth, m_spacing, m_rowSpacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        children[i]->setPosition({ placements[index].x, placements[index].y });
        children[i]->setSize({ sizes[index].width, sizes[index].height });
    }
    // Three children 50 wide, 8 apart, in a width of 120: two fit (108), the third starts a new
    // row, yet the implicit width is 166.
    const auto sizeIn = [&](double width) {
        return FlowRows::size(FlowRows::breakIntoRows(sizes, width, m_spacing), width, m_rowSpacing);
    };
    // The ideal width is one row's; the height is what the rows need in the width given.
    setImplicitSize(sizeIn(std::numeric_limits<double>::infinity()).width, sizeIn(maxWidth).height);
}

} // namespace spacehound
