/*
 * Turns the QML properties into a DiskBarFrame, which both painting and hit testing read. Each
 * segment is kept twice: as the QML entry, for its title and for handing back, and as a typed
 * frame segment with its byte count clamped. Setters store, signal and schedule a repaint only
 * when the stored value really changes.
 */
#include "DiskBarItem.hpp"

#include <QPainter>

#include <cmath>
#include <limits>

#include "App/ViewCore/DiskBar.hpp"
#include "SpacehoundCore/ByteFormat.hpp"

namespace spacehound {

namespace {

// QML numbers are doubles: negative and not-a-number count as 0, beyond 2^64 as the largest count.
std::uint64_t bytesOf(double value)
{
    if (!(value > 0))
        return 0;
    // The literal rounds to 2^64 as a double, so whatever passes this test fits the integer;
    // converting a larger double would be undefined behaviour.
    if (value >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

} // namespace

DiskBarItem::DiskBarItem(QQuickItem* parent)
    : ChartItem(parent)
{
}

void DiskBarItem::setSegments(const QVariantList& segments)
{
    if (segments == m_segments)
        return;
    m_segments = segments;
    // Rebuilt in the order of m_segments, one for one, because pieceAt() uses a single index for
    // both lists.
    m_frame.segments.clear();
    for (const QVariant& entry : segments) {
        const QVariantMap segment = entry.toMap();
        m_frame.segments.push_back({ segment.value(QStringLiteral("id")).toString().toStdString(),
            bytesOf(segment.value(QStringLiteral("bytes")).toDouble()),
            segment.value(QStringLiteral("color")).value<QColor>() });
    }
    Q_EMIT segmentsChanged();
    update();
}

void DiskBarItem::setBytes(std::uint64_t& field, double bytes)
{
    // Compared after conversion, so going from 10.2 to 10.9 stays at 10 and neither signals nor
    // repaints.
    change(field, bytesOf(bytes), [this] { Q_EMIT segmentsChanged(); });
}

void DiskBarItem::setCapacity(double bytes)
{
    setBytes(m_frame.capacity, bytes);
}

void DiskBarItem::setUsed(double bytes)
{
    setBytes(m_frame.used, bytes);
}

QString DiskBarItem::highlighted() const
{
    return textOf(m_frame.highlighted);
}

void DiskBarItem::setHighlighted(const QString& id)
{
    change(m_frame.highlighted, idOf(id), [this] { Q_EMIT highlightedChanged(); });
}

QVariant DiskBarItem::pieceAt(double x, double y) const
{
    std::vector<std::uint64_t> bytes;
    for (const DiskBarFrame::Segment& segment : m_frame.segments)
        bytes.push_back(segment.bytes);
    // The same inputs as in paintDiskBar(), so the piece found is the one drawn at that point; a
    // change to one call must be made in the other.
    const auto pieces = DiskBar::pieces(bytes, m_frame.capacity, m_frame.used, width(), height());
    const auto index = DiskBar::pieceAt(pieces, { x, y });
    // Reaches QML as null; a default-constructed QVariant would arrive as undefined.
    if (!index)
        return QVariant::fromValue(nullptr);
    QVariantMap piece = m_segments.at(static_cast<qsizetype>(*index)).toMap();
    const QString title = piece.value(QStringLiteral("title")).toString();
    const std::string size
        = ByteFormat::string(m_frame.segments[*index].bytes, style().decimalSeparator.toStdString());
    piece.insert(QStringLiteral("tooltip"), title + QStringLiteral(": ") + QString::fromStdString(size));
    return piece;
}

void DiskBarItem::paint(QPainter* painter)
{
    paintDiskBar(*painter, size(), m_frame, style());
}

} // namespace spacehound
