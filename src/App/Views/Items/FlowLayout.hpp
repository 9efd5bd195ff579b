#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// Places its visible children at their implicit sizes left to right in rows `spacing` apart, starting a
// new row `rowSpacing` below when the next child would pass its width (rows of chips). With no width of
// its own it is one row wide. The maths is FlowRows'; this item only measures and moves children.
class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal rowSpacing READ rowSpacing WRITE setRowSpacing NOTIFY rowSpacingChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    [[nodiscard]] qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    [[nodiscard]] qreal rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(qreal rowSpacing);

Q_SIGNALS:
    void spacingChanged();
    void rowSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    qreal m_spacing = 8;
    qreal m_rowSpacing = 8;
};

} // namespace spacehound
