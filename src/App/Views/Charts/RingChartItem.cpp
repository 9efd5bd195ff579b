/*
 * Holds one RingFrame, the full description of what the ring shows, which the setters and two
 * springs write and paint() hands to paintRing(). The appear spring moves the sweep each time a
 * window shows the ring; the highlight spring moves the blend from the looks recorded in
 * setHighlighted() to the new ones. With reduced motion both values go straight to 1, their
 * resting value.
 */
#include "RingChartItem.hpp"

#include <QColor>
#include <QPainter>
#include <QQuickWindow>

namespace spacehound {

RingChartItem::RingChartItem(QQuickItem* parent)
    : ChartItem(parent)
    , m_appear(RingChart::appearSpring, RingChart::appearDelaySeconds)
    , m_highlight(RingChart::highlightSpring)
{
    // Nothing is drawn until the window shows the ring and its sweep begins.
    m_frame.progress = 0;
    connect(&m_appear, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { showProgress(value.toDouble()); });
    connect(&m_highlight, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { showHighlightProgress(value.toDouble()); });
}

void RingChartItem::componentComplete()
{
    ChartItem::componentComplete();
    // itemChange() passes over an item that is not complete yet, so one created in a window
    // already on screen begins its sweep here.
    if (window() && window()->isVisible())
        appear();
}

// A window that shows the ring again (the tray panel opened once more) sweeps it open again.
void RingChartItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    ChartItem::itemChange(change, data);
    // ItemChangeData is a union: its window may be read for this change only.
    if (change != ItemSceneChange)
        return;
    // The window the item has left must not start sweeps any more.
    disconnect(m_windowShown);
    if (!data.window)
        return;
    m_windowShown = connect(data.window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            appear();
    });
    // A window already visible sends no visibleChanged for an item moved into it.
    if (isComponentComplete() && data.window->isVisible())
        appear();
}

void RingChartItem::appear()
{
    // start() does nothing on a running animation, so a sweep under way is stopped to begin again
    // from nothing.
    m_appear.stop();
    if (m_reduceMotion) {
        showProgress(1);
        return;
    }
    // Empties the ring right away, so that an earlier full ring does not stay through the spring's
    // delay.
    showProgress(0);
    m_appear.start();
}

void RingChartItem::showProgress(double progress)
{
    change(m_frame.progress, progress, [this] { Q_EMIT progressChanged(); });
}

void RingChartItem::showHighlightProgress(double progress)
{
    change(m_frame.highlightProgress, progress, [this] { Q_EMIT highlightProgressChanged(); });
}

void RingChartItem::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    // Only a sweep under way is completed. A ring not shown yet keeps its 0, and appear() fills it
    // at once when its window shows.
    if (reduce && m_appear.state() == QAbstractAnimation::Running) {
        m_appear.stop();
        showProgress(1);
    }
    if (reduce) {
        m_highlight.stop();
        showHighlightProgress(1);
    }
    Q_EMIT reduceMotionChanged();
}

void RingChartItem::setSlices(const QVariantList& slices)
{
    if (slices == m_slices)
        return;
    m_slices = slices;
    // Only id, value and colour are drawn; the other keys stay in m_slices for QML to read back. A
    // missing key gives an empty id, a value of 0 or an invalid colour.
    m_frame.slices.clear();
    for (const QVariant& entry : slices) {
        const QVariantMap slice = entry.toMap();
        m_frame.slices.push_back({ slice.value(QStringLiteral("id")).toString().toStdString(),
            slice.value(QStringLiteral("value")).toDouble(),
            slice.value(QStringLiteral("color")).value<QColor>() });
    }
    Q_EMIT slicesChanged();
    update();
}

void RingChartItem::setStyleValue(double& field, double value)
{
    change(field, value, [this] { Q_EMIT styleChanged(); });
}

void RingChartItem::setThickness(double thickness)
{
    setStyleValue(m_frame.thickness, thickness);
}

void RingChartItem::setGap(double gap)
{
    setStyleValue(m_frame.gap, gap);
}

void RingChartItem::setBracketWidth(double width)
{
    setStyleValue(m_frame.bracketWidth, width);
}

void RingChartItem::setBracketGap(double gap)
{
    setStyleValue(m_frame.bracketGap, gap);
}

QString RingChartItem::highlighted() const
{
    return textOf(m_frame.highlighted);
}

// The arcs and the bracket set off from where they are now, also in the middle of another change. The
// highlight the ring is made with is no change.
void RingChartItem::setHighlighted(const QString& id)
{
    std::optional<std::string> highlighted = idOf(id);
    if (highlighted == m_frame.highlighted)
        return;
    // Stopping leaves highlightProgress where it is, so the looks recorded next are those now on
    // screen. It also lets start() below begin afresh.
    m_highlight.stop();
    const bool animate = !m_reduceMotion && isComponentComplete();
    if (animate) {
        // Filled aside and moved in after the last read: shownEmphasis() and shownBracketOpacity()
        // still need the old highlight, the old starting looks and the old progress. Slices that
        // share an id share one entry, which is the same for both as the look depends on the id
        // alone.
        std::map<std::string, RingEmphasis, std::less<>> before;
        for (const RingFrame::Slice& slice : m_frame.slices)
            before.emplace(slice.id, shownEmphasis(m_frame, slice.id));
        m_frame.bracketOpacityBefore = shownBracketOpacity(m_frame);
        m_frame.emphasisBefore = std::move(before);
    }
    m_frame.highlighted = std::move(highlighted);
    Q_EMIT highlightedChanged();
    // 0 shows the looks just recorded. 1 shows the new highlight at once, and any starting looks
    // left from an earlier change are then ignored.
    showHighlightProgress(animate ? 0 : 1);
    update();
    if (animate)
        m_highlight.start();
}

QStringList RingChartItem::bracketed() const
{
    QStringList ids;
    for (const std::string& id : m_frame.bracketed)
        ids.append(QString::fromStdString(id));
    return ids;
}

void RingChartItem::setBracketed(const QStringList& ids)
{
    // A set drops order and repeats: b, a, a is read back as a, b.
    std::set<std::string, std::less<>> value;
    for (const QString& id : ids)
        value.insert(id.toStdString());
    change(m_frame.bracketed, std::move(value), [this] { Q_EMIT styleChanged(); });
}

void RingChartItem::paint(QPainter* painter)
{
    paintRing(*painter, QRectF(0, 0, width(), height()), m_frame, style());
}

} // namespace spacehound
