/*
 * Finds the palette and typography singletons once QML has finished building the item, then reads
 * them afresh on each style() call, so the repaint that follows an appearance change picks up the
 * new colours.
 */
#include "ChartItem.hpp"

#include <QQmlEngine>

#include "Typography.hpp"
#include "ViewPalette.hpp"

namespace spacehound {

namespace {

template <class T> T* singleton(QQmlEngine* engine, const char* name)
{
    if (!engine)
        return nullptr;
    // A name that is not registered gives a negative id, which ends as null just like a missing
    // engine; style() accepts null for either singleton.
    const int type = qmlTypeId("Spacehound", 1, 0, name);
    return type < 0 ? nullptr : engine->singletonInstance<T*>(type);
}

} // namespace

ChartItem::ChartItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ChartItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    QQmlEngine* engine = qmlEngine(this);
    m_palette = singleton<ViewPalette>(engine, "AppPalette");
    m_typography = singleton<Typography>(engine, "Typography");
    if (m_palette)
        connect(m_palette, &ViewPalette::appearanceChanged, this, [this] { update(); });
}

ChartStyle ChartItem::style() const
{
    return ChartStyle::of(m_palette, m_typography);
}

std::optional<std::string> ChartItem::idOf(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

QString ChartItem::textOf(const std::optional<std::string>& id)
{
    return id ? QString::fromStdString(*id) : QString();
}

} // namespace spacehound
