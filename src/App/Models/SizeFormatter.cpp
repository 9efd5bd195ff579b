/*
 * Passes sizes from QML to ModelText for formatting and raises a revision number on a locale
 * change, whether the application's event filter sees it or setLocale makes it.
 */
#include "App/Models/SizeFormatter.hpp"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>

#include "App/Models/ModelText.hpp"

namespace spacehound {

SizeFormatter::SizeFormatter(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

QString SizeFormatter::bytes(double count) const
{
    return ModelText::bytes(count);
}

QString SizeFormatter::delta(double change) const
{
    // QML numbers are doubles; a change beyond the 64-bit range is shown at its end.
    constexpr double limit = 9.2e18;
    // NaN becomes 0, as clamp would let it through and llround has no defined result for it; 1e300
    // becomes 9.2e18, just inside the signed 64-bit maximum of about 9.22e18.
    const double bounded = std::isnan(change) ? 0.0 : std::clamp(change, -limit, limit);
    return ModelText::byteDelta(std::llround(bounded));
}

void SizeFormatter::setLocale(const QLocale& locale)
{
    // setDefault sends no LocaleChange event, so the revision has to be raised here.
    QLocale::setDefault(locale);
    localeChanged();
}

bool SizeFormatter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        localeChanged();
    return QObject::eventFilter(watched, event);
}

void SizeFormatter::localeChanged()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

} // namespace spacehound
