#pragma once

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ChartItem.hpp"
#include "RingPainter.hpp"

namespace spacehound {

// The ring chart: any list of slices as consecutive arcs of one ring, clockwise from twelve o'clock, over
// a faint track, with an optional lime bracket over some of them. It has no pointer handling: the caller
// decides which slice is highlighted. The middle is left for the caller's own items.
// The base is named in full: the QML type registrar finds a base class only by its qualified name.
class RingChartItem : public spacehound::ChartItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(RingChart)
    // Each entry: { id: string, label: string, value: number, color: color, detail: string }.
    Q_PROPERTY(QVariantList slices READ slices WRITE setSlices NOTIFY slicesChanged)
    Q_PROPERTY(double thickness READ thickness WRITE setThickness NOTIFY styleChanged)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY styleChanged)
    // The id of the slice to emphasise; empty for none.
    Q_PROPERTY(QString highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)
    Q_PROPERTY(QStringList bracketed READ bracketed WRITE setBracketed NOTIFY styleChanged)
    Q_PROPERTY(double bracketWidth READ bracketWidth WRITE setBracketWidth NOTIFY styleChanged)
    Q_PROPERTY(double bracketGap READ bracketGap WRITE setBracketGap NOTIFY styleChanged)
    // The appear sweep, 0 ... 1; the page animates it (or sets 1 when motion is reduced).
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit RingChartItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QVariantList slices() const { return m_slices; }
    void setSlices(const QVariantList& slices);
    [[nodiscard]] double thickness() const { return m_frame.thickness; }
    void setThickness(double thickness);
    [[nodiscard]] double gap() const { return m_frame.gap; }
    void setGap(double gap);
    [[nodiscard]] QString highlighted() const;
    void setHighlighted(const QString& id);
    [[nodiscard]] QStringList bracketed() const;
    void setBracketed(const QStringList& ids);
    [[nodiscard]] double bracketWidth() const { return m_frame.bracketWidth; }
    void setBracketWidth(double width);
    [[nodiscard]] double bracketGap() const { return m_frame.bracketGap; }
    void setBracketGap(double gap);
    [[nodiscard]] double progress() const { return m_frame.progress; }
    void setProgress(double progress);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void slicesChanged();
    void styleChanged();
    void highlightedChanged();
    void progressChanged();

private:
    void setStyleValue(double& field, double value);

    QVariantList m_slices;
    RingFrame m_frame;
};

} // namespace spacehound
