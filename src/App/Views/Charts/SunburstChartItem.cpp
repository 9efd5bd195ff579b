#include "SunburstChartItem.hpp"

#include <QPainter>

#include "App/ViewCore/OverlaidTree.hpp"
#include "SunburstPainter.hpp"

namespace spacehound {

SunburstChartItem::SunburstChartItem(QQuickItem* parent)
    : MapChartItem(parent)
{
}

void SunburstChartItem::setProgress(double progress)
{
    change(m_progress, progress, [this] { Q_EMIT progressChanged(); });
}

QString SunburstChartItem::transitionName() const
{
    switch (m_transition.kind) {
    case SunburstTransition::Kind::zoomIn:
        return QStringLiteral("zoomIn");
    case SunburstTransition::Kind::zoomOut:
        return QStringLiteral("zoomOut");
    case SunburstTransition::Kind::none:
        break;
    }
    return QStringLiteral("none");
}

int SunburstChartItem::segmentCount() const
{
    return m_layout ? static_cast<int>(m_layout->segments.size()) : 0;
}

double SunburstChartItem::centerSize() const
{
    return m_layout ? static_cast<double>(m_layout->centerSize) : 0;
}

QString SunburstChartItem::centerCategory() const
{
    if (!m_layout || !m_layout->centerCategory)
        return {};
    const auto raw = rawValue(*m_layout->centerCategory);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

std::optional<SunburstLayout> SunburstChartItem::build() const
{
    if (!tree() || !overlay())
        return std::nullopt;
    return SunburstLayout::build(center(), OverlaidTree(*tree(), *overlay()), nodeColoring());
}

void SunburstChartItem::rebuild()
{
    m_layout = build();
    m_transition = {};
    setProgress(1);
    Q_EMIT layoutChanged();
    update();
}

void SunburstChartItem::recenter()
{
    std::optional<SunburstLayout> next = build();
    m_transition = next && m_layout && tree() ? SunburstTransition::between(&*m_layout, *next, *tree())
                                              : SunburstTransition {};
    m_layout = std::move(next);
    const bool animates = m_transition.kind != SunburstTransition::Kind::none;
    setProgress(animates ? 0 : 1);
    Q_EMIT layoutChanged();
    if (animates)
        Q_EMIT transitionStarted();
    update();
}

QVariant SunburstChartItem::segmentAt(double x, double y) const
{
    if (!m_layout || m_progress < 1)
        return QVariant::fromValue(nullptr);
    const auto hit = SunburstLayout::hitTest({ x, y }, width(), height(), m_layout->maxDepth);
    const SunburstSegment* segment = hit ? m_layout->segmentAt(*hit) : nullptr;
    if (!segment)
        return QVariant::fromValue(nullptr);
    QVariantMap map = describe(segment->node, segment->size, segment->category);
    map.insert(QStringLiteral("parent"), segment->parent);
    map.insert(QStringLiteral("depth"), segment->depth);
    map.insert(QStringLiteral("id"), QString::fromStdString(segment->id()));
    map.insert(QStringLiteral("isSmallerItems"), segment->isSmallerItems());
    return map;
}

void SunburstChartItem::paint(QPainter* painter)
{
    if (!m_layout)
        return;
    const SunburstFrame frame { &*m_layout, m_transition, m_progress, hoveredNode(), selectedNode() };
    paintSunburst(*painter, size(), frame, style());
}

} // namespace spacehound
