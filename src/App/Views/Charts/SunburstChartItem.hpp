#pragma once

#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "App/ViewCore/SunburstTransition.hpp"
#include "MapChartItem.hpp"

namespace spacehound {

// The sunburst of the map: five rings around the centre folder, drawn by the painter from the layout
// that ViewCore builds. A change of centre picks the zoom transition from the previous layout, sets
// `progress` to 0 and says `transitionStarted`; when `animated` the item moves `progress` to 1 itself
// with the zoom's spring, else whoever set the centre does (or sets it at once). Setting `progress`, a new
// tree, overlay or colouring ends a running animation.
// The base is named in full: the QML type registrar finds a base class only by its qualified name.
class SunburstChartItem : public spacehound::MapChartItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SunburstChart)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)
    // "none", "zoomIn" or "zoomOut": how the current layout came from the one before.
    Q_PROPERTY(QString transition READ transitionName NOTIFY layoutChanged)
    Q_PROPERTY(int segmentCount READ segmentCount NOTIFY layoutChanged)
    Q_PROPERTY(double centerSize READ centerSize NOTIFY layoutChanged)
    Q_PROPERTY(QString centerCategory READ centerCategory NOTIFY layoutChanged)

public:
    explicit SunburstChartItem(QQuickItem* parent = nullptr);

    [[nodiscard]] double progress() const { return m_progress; }
    void setProgress(double progress);
    [[nodiscard]] bool animated() const { return m_animated; }
    void setAnimated(bool animated);
    [[nodiscard]] QString transitionName() const;
    [[nodiscard]] int segmentCount() const;
    [[nodiscard]] double centerSize() const;
    [[nodiscard]] QString centerCategory() const;

    // The segment under a point of the chart, with its node (-1 for smaller items), parent, depth, id,
    // size, category and, for an item, its name; null in the hole, outside the rings, in a gap or while
    // a transition runs. What the pointer finds there, described for the tests.
    Q_INVOKABLE QVariant segmentAt(double x, double y) const;
    // The side of the square the centre's label fills in a chart of this size.
    Q_INVOKABLE double centerLabelSide(double width, double height) const;

    [[nodiscard]] std::vector<ChartElement> elements() override;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void progressChanged();
    void animatedChanged();
    void layoutChanged();
    void transitionStarted();

protected:
    void rebuild() override;
    void recenter() override;
    [[nodiscard]] std::optional<MapHit> hitAt(QPointF point) override;
    [[nodiscard]] bool holeContains(QPointF point) const override;
    // In the hole zooms out, on a folder zooms in, on a file selects it, elsewhere clears the selection.
    void click(QPointF point) override;

private:
    [[nodiscard]] const SunburstSegment* segmentUnder(QPointF point) const;
    [[nodiscard]] std::optional<SunburstLayout> build() const;
    void showProgress(double progress);

    std::optional<SunburstLayout> m_layout;
    SunburstTransition m_transition;
    double m_progress = 1;
    bool m_animated = false;
    QVariantAnimation m_zoom;
};

} // namespace spacehound
