#pragma once

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ChartItem.hpp"
#include "DiskBarPainter.hpp"

namespace spacehound {

// The stacked bar of a disk: one piece per segment from the leading edge, each at least 2 wide, over a
// background in the free-space colour. A highlighted id dims every other piece.
// The base is named in full: the QML type registrar finds a base class only by its qualified name.
class DiskBarItem : public spacehound::ChartItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DiskBar)
    // Each entry: { id: string, title: string, bytes: number, color: color }.
    Q_PROPERTY(QVariantList segments READ segments WRITE setSegments NOTIFY segmentsChanged)
    Q_PROPERTY(double capacity READ capacity WRITE setCapacity NOTIFY segmentsChanged)
    Q_PROPERTY(double used READ used WRITE setUsed NOTIFY segmentsChanged)
    // The id to emphasise; empty for none.
    Q_PROPERTY(QString highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)

public:
    explicit DiskBarItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QVariantList segments() const { return m_segments; }
    void setSegments(const QVariantList& segments);
    [[nodiscard]] double capacity() const { return static_cast<double>(m_frame.capacity); }
    void setCapacity(double bytes);
    [[nodiscard]] double used() const { return static_cast<double>(m_frame.used); }
    void setUsed(double bytes);
    [[nodiscard]] QString highlighted() const;
    void setHighlighted(const QString& id);

    // The piece under a point: { id, title, bytes, tooltip } with the tooltip "<title>: <bytes>"; null in
    // a gap or the free part.
    Q_INVOKABLE QVariant pieceAt(double x, double y) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void segmentsChanged();
    void highlightedChanged();

private:
    void setBytes(std::uint64_t& field, double bytes);

    QVariantList m_segments;
    DiskBarFrame m_frame;
};

} // namespace spacehound
