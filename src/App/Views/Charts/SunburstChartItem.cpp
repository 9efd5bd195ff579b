/*
 * Lays the explorer's tree out as a sunburst, paints it and finds the segment under a point.
 * build() makes the layout; rebuild() shows it at once, while recenter() first compares it with
 * the old one and may zoom between the two. Painting and hit testing share m_progress: below 1 a
 * zoom is under way, and no segment can be pointed at or clicked.
 */
#include "SunburstChartItem.hpp"

#include <QPainter>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/MapFocus.hpp"
#include "App/ViewCore/MapText.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/ViewCore/PaneGeometry.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "SunburstPainter.hpp"

namespace spacehound {

namespace {

// The zoom's spring over the animation's share of its time.
qreal springEasing(qreal share)
{
    // The animation hands in its share of the time, 0 to 1, and the spring wants seconds: a share
    // of 0.5 asks for its position at half of zoomSeconds. Between the values 0 and 1 the result
    // is the progress itself.
    return PaneGeometry::springProgress(share * PaneGeometry::zoomSeconds);
}

} // namespace

SunburstChartItem::SunburstChartItem(QQuickItem* parent)
    : MapChartItem(parent)
{
    m_zoom.setStartValue(0.0);
    m_zoom.setEndValue(1.0);
    m_zoom.setDuration(static_cast<int>(PaneGeometry::zoomSeconds * 1000));
    QEasingCurve spring;
    spring.setCustomType(springEasing);
    m_zoom.setEasingCurve(spring);
    connect(&m_zoom, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { showProgress(value.toDouble()); });
    // Whatever the spring gives at its end, the progress has to reach 1, or segmentUnder() would
    // go on finding nothing. A stop() does not send finished, so a zoom cut short is not completed
    // here.
    connect(&m_zoom, &QVariantAnimation::finished, this, [this] { showProgress(1); });
    // The elements are read off the layout, so they may differ whenever it does.
    connect(this, &SunburstChartItem::layoutChanged, this, &MapChartItem::elementsChanged);
}

void SunburstChartItem::setProgress(double progress)
{
    // The next tick of a running zoom would overwrite the value.
    m_zoom.stop();
    showProgress(progress);
}

void SunburstChartItem::showProgress(double progress)
{
    change(m_progress, progress, [this] { Q_EMIT progressChanged(); });
}

void SunburstChartItem::setAnimated(bool animated)
{
    // Only a running zoom jumps to its end; a progress set by hand stays as it is.
    if (!animated && m_zoom.state() == QAbstractAnimation::Running)
        setProgress(1);
    change(m_animated, animated, [this] { Q_EMIT animatedChanged(); });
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
    // Both are dereferenced below. Without a layout paint() draws nothing and no segment is found.
    if (!tree() || !overlay())
        return std::nullopt;
    return SunburstLayout::build(center(), OverlaidTree(*tree(), *overlay()), nodeColoring());
}

void SunburstChartItem::rebuild()
{
    m_layout = build();
    // The transition was worked out for the layout just replaced.
    m_transition = {};
    // Ends a running zoom, and has to happen within rebuild(): refresh() looks under the pointer
    // right after it, and below 1 would find nothing there.
    setProgress(1);
    Q_EMIT layoutChanged();
    update();
}

void SunburstChartItem::recenter()
{
    // Kept apart from m_layout, since the transition is worked out from the old layout and the new
    // one together. Without an old one there is no transition, and the new layout simply appears.
    std::optional<SunburstLayout> next = build();
    m_transition = next && m_layout && tree() ? SunburstTransition::between(&*m_layout, *next, *tree())
                                              : SunburstTransition {};
    m_layout = std::move(next);
    const bool animates = m_transition.kind != SunburstTransition::Kind::none;
    // Set before the signals, so that listeners find the progress that goes with the new layout.
    // It also stops a zoom still running, without which start() below would have no effect.
    setProgress(animates ? 0 : 1);
    Q_EMIT layoutChanged();
    if (animates)
        Q_EMIT transitionStarted();
    // With m_animated off a zoom stays at 0 until setProgress() moves it.
    if (animates && m_animated)
        m_zoom.start();
    update();
}

std::vector<ChartElement> SunburstChartItem::elements()
{
    std::vector<ChartElement> elements;
    if (!m_layout || !tree())
        return elements;
    for (const SunburstSegment& segment : m_layout->segments) {
        // The smaller items are no node: nothing to zoom into.
        if (segment.depth != 1 || segment.isSmallerItems())
            continue;
        const std::string value = MapText::segmentValue(ModelText::bytes(segment.size).toStdString(),
            segment.size, m_layout->centerSize, segment.category);
        elements.push_back(
            { segment.node, ModelText::display(tree()->name(segment.node)), QString::fromStdString(value) });
    }
    return elements;
}

// Use the pointer at once and do not keep it: the next rebuild() or recenter() replaces the
// layout. hitAt() copies what it needs for this reason.
const SunburstSegment* SunburstChartItem::segmentUnder(QPointF point) const
{
    // During a zoom the segments are not drawn where the layout has them, so a point would find
    // the wrong one.
    if (!m_layout || m_progress < 1)
        return nullptr;
    // The point is first turned into a place in the rings, for the item's present size and the
    // layout's depth, and then looked up among the segments.
    const auto hit = SunburstLayout::hitTest({ point.x(), point.y() }, width(), height(), m_layout->maxDepth);
    return hit ? m_layout->segmentAt(*hit) : nullptr;
}

std::optional<MapHit> SunburstChartItem::hitAt(QPointF point)
{
    const SunburstSegment* segment = segmentUnder(point);
    if (!segment)
        return std::nullopt;
    return MapHit { segment->node, segment->size, segment->category, segment->depth };
}

void SunburstChartItem::click(QPointF point)
{
    // clickAt() has checked the explorer. The hole does not depend on the progress, so it is still
    // recognised during a zoom, when segmentUnder() gives null.
    explorer()->click(SunburstClick::of(holeContains(point), segmentUnder(point)));
}

QVariant SunburstChartItem::segmentAt(double x, double y) const
{
    const SunburstSegment* segment = segmentUnder({ x, y });
    // QML receives null here, where an invalid QVariant would arrive as undefined.
    if (!segment)
        return QVariant::fromValue(nullptr);
    // For the smaller items describe() leaves out the name, so isSmallerItems below tells them
    // apart.
    QVariantMap map = describe(segment->node, segment->size, segment->category);
    map.insert(QStringLiteral("parent"), segment->parent);
    map.insert(QStringLiteral("depth"), segment->depth);
    map.insert(QStringLiteral("id"), QString::fromStdString(segment->id()));
    map.insert(QStringLiteral("isSmallerItems"), segment->isSmallerItems());
    return map;
}

bool SunburstChartItem::holeContains(QPointF point) const
{
    return PaneGeometry::holeContains({ point.x(), point.y() }, width(), height());
}

double SunburstChartItem::centerLabelSide(double width, double height) const
{
    return PaneGeometry::centerLabelSide(width, height);
}

void SunburstChartItem::paint(QPainter* painter)
{
    if (!m_layout)
        return;
    // The frame only borrows the layout for this call. The hovered and selected nodes are read
    // here, at painting, which is why a change of focus needs update() and no new layout.
    const SunburstFrame frame { &*m_layout, m_transition, m_progress, hoveredNode(), selectedNode() };
    paintSunburst(*painter, size(), frame, style());
}

} // namespace spacehound
