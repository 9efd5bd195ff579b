/*
 * Asks the desktop's settings portal for four values over the session bus and turns them into
 * palette settings. The constructor sends the reads and returns without waiting; the answers come
 * later through the event loop. Replies and the change slot both unwrap their value and end in
 * apply(), so a setting means the same by either way.
 */
#include "DesktopAppearance.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "ViewPalette.hpp"

namespace spacehound {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colourSchemeKey = QStringLiteral("color-scheme");
const QString contrastKey = QStringLiteral("contrast");
const QString gnomeInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");
// KDE's portal hands out its kdeglobals groups under this prefix.
const QString kdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString animationFactorKey = QStringLiteral("AnimationDurationFactor");

// The portal wraps values in variants, sometimes twice (Read returns a variant holding the value's variant).
QVariant unwrap(QVariant value)
{
    // Tests for the exact type, so the loop stops at the first plain value: a QDBusVariant holding
    // a QDBusVariant holding 1 takes two turns and leaves 1.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

// The palette is held by reference and not owned, so it must outlive this object.
DesktopAppearance::DesktopAppearance(ViewPalette& palette, QObject* parent)
    : QObject(parent)
    , m_palette(palette)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
        SLOT(settingChanged(QString, QString, QVariant)));
    read(appearanceGroup, colourSchemeKey);
    read(appearanceGroup, contrastKey);
    // A desktop answers only for its own group; the other's read fails and changes nothing.
    read(gnomeInterfaceGroup, animationsKey);
    read(kdeGroup, animationFactorKey);
}

void DesktopAppearance::read(const QString& group, const QString& key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << group << key;
    // Being a child of this object, the watcher goes with it, so a late reply cannot reach a
    // destroyed `this`.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The reply does not name its setting, so group and key are captured by value to tell apply()
    // what was answered.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, group, key](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<QDBusVariant> reply = *finished;
            // A missing portal, an unknown key or a reply of another type all count as errors here
            // and leave the palette as it was.
            if (!reply.isError())
                apply(m_palette, group, key, unwrap(QVariant::fromValue(reply.value())));
            // Deleted later because the watcher is still emitting its own signal.
            finished->deleteLater();
        });
}

void DesktopAppearance::settingChanged(const QString& group, const QString& key, const QVariant& value)
{
    apply(m_palette, group, key, unwrap(value));
}

void DesktopAppearance::apply(
    ViewPalette& palette, const QString& group, const QString& key, const QVariant& value)
{
    if (group == gnomeInterfaceGroup && key == animationsKey) {
        // The type is checked first because toBool() turns an invalid value into false, which
        // would switch motion off.
        if (value.typeId() == QMetaType::Bool)
            palette.setReduceMotion(!value.toBool());
        return;
    }
    bool ok = false;
    if (group == kdeGroup && key == animationFactorKey) {
        const double factor = value.toDouble(&ok);
        if (ok)
            palette.setReduceMotion(factor <= 0);
        return;
    }
    if (group != appearanceGroup)
        return;
    // Only 1 switches a preference on: a colour scheme of 0 or 2 both lead to light. Other keys of
    // this group match neither branch below.
    const uint number = value.toUInt(&ok);
    if (!ok)
        return;
    if (key == colourSchemeKey)
        palette.setSystemPrefersDark(number == 1);
    else if (key == contrastKey)
        palette.setHighContrast(number == 1);
}

} // namespace spacehound
