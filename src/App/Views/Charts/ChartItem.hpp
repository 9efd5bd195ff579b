#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <utility>

#include "ChartStyle.hpp"

namespace spacehound {

// The base of the painted charts: finds the "AppPalette" and "Typography" singletons of the engine the item
// lives in and repaints when the appearance changes. Without them (an item made outside the module's
// engine) it draws in the light appearance. GUI thread only.
class ChartItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ChartItem(QQuickItem* parent = nullptr);

protected:
    void componentComplete() override;
    [[nodiscard]] ChartStyle style() const;

    // A property setter's work: when `value` differs, stores it, says so through `notify` and repaints.
    template <class T, class Notify> void change(T& field, T value, Notify notify)
    {
        if (field == value)
            return;
        field = std::move(value);
        notify();
        update();
    }
    // An id property as QML sees it: the empty text stands for none.
    [[nodiscard]] static std::optional<std::string> idOf(const QString& text);
    [[nodiscard]] static QString textOf(const std::optional<std::string>& id);

private:
    QPointer<ViewPalette> m_palette;
    QPointer<Typography> m_typography;
};

} // namespace spacehound
