#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

#include "ChartStyle.hpp"

namespace spacehound {

// The base of the painted charts: finds the "AppPalette" and "Typography" singletons of the engine the item
// lives in and repaints when the appearance changes. Without them (an item made outside the module's
// engine) it draws in the light appearance. GUI thread only.
class ChartItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit ChartItem(QQuickItem* parent = nullptr);

protected:
    void componentComplete() override;
    [[nodiscard]] ChartStyle style() const;

private:
    QPointer<ViewPalette> m_palette;
    QPointer<Typography> m_typography;
};

} // namespace spacehound
