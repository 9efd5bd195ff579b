#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// A rounded rectangle filled with `fill` and stroked inside its edge with a dashed `stroke` (the drop
// highlight's frame): `lineWidth` wide, `dash` on and `gap` off, butt caps and mitre joins. Main thread.
class DashedOutline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fill MEMBER m_fill WRITE setFill NOTIFY lookChanged)
    Q_PROPERTY(QColor stroke MEMBER m_stroke WRITE setStroke NOTIFY lookChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal lineWidth MEMBER m_lineWidth WRITE setLineWidth NOTIFY lookChanged)
    Q_PROPERTY(qreal dash MEMBER m_dash WRITE setDash NOTIFY lookChanged)
    Q_PROPERTY(qreal gap MEMBER m_gap WRITE setGap NOTIFY lookChanged)

public:
    explicit DashedOutline(QQuickItem* parent = nullptr);

    void setFill(const QColor& fill) { change(m_fill, fill); }
    void setStroke(const QColor& stroke) { change(m_stroke, stroke); }
    void setRadius(qreal radius) { change(m_radius, radius); }
    void setLineWidth(qreal width) { change(m_lineWidth, width); }
    void setDash(qreal dash) { change(m_dash, dash); }
    void setGap(qreal gap) { change(m_gap, gap); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    template <class T> void change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT lookChanged();
        update();
    }

    QColor m_fill;
    QColor m_stroke;
    qreal m_radius = 16;
    qreal m_lineWidth = 3;
    qreal m_dash = 10;
    qreal m_gap = 6;
};

} // namespace spacehound
