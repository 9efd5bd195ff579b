#pragma once

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ChartItem.hpp"
#include "RingPainter.hpp"
#include "SpringMotion.hpp"

namespace spacehound {

// The ring chart: any list of slices as consecutive arcs of one ring, clockwise from twelve o'clock, over
// a faint track, with an optional lime bracket over some of them. It has no pointer handling: the caller
// decides which slice is highlighted. The middle is left for the caller's own items. Each time its window
// shows it, the ring sweeps open from twelve o'clock, and each change of highlight fades and grows the arcs
// on a spring; with `reduceMotion` both happen at once.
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
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // The appear sweep, 0 ... 1 (a spring passes 1 by a little), and how far the latest change of
    // highlight has gone; both 1 when nothing moves.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double highlightProgress READ highlightProgress NOTIFY highlightProgressChanged)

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
    [[nodiscard]] bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    [[nodiscard]] double progress() const { return m_frame.progress; }
    [[nodiscard]] double highlightProgress() const { return m_frame.highlightProgress; }

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

Q_SIGNALS:
    void slicesChanged();
    void styleChanged();
    void highlightedChanged();
    void progressChanged();
    void highlightProgressChanged();
    void reduceMotionChanged();

private:
    void setStyleValue(double& field, double value);
    // The sweep from nothing, or the whole ring at once with reduced motion.
    void appear();
    void showProgress(double progress);
    void showHighlightProgress(double progress);

    QVariantList m_slices;
    RingFrame m_frame;
    bool m_reduceMotion = false;
    SpringMotion m_appear;
    SpringMotion m_highlight;
    QMetaObject::Connection m_windowShown;
};

} // namespace spacehound
