#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// The completion sheet's check mark, stroked with round caps and joins and drawn from its start up to
// `drawn` (0…1) of its length, so animating `drawn` draws it. Main thread; painted by the scene graph.
class CheckmarkItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double drawn READ drawn WRITE setDrawn NOTIFY drawnChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit CheckmarkItem(QQuickItem* parent = nullptr);

    [[nodiscard]] double drawn() const { return m_drawn; }
    void setDrawn(double drawn);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void drawnChanged();
    void colorChanged();
    void lineWidthChanged();

private:
    double m_drawn = 0;
    QColor m_color;
    double m_lineWidth = 7;
};

} // namespace spacehound
