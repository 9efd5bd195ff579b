#pragma once

#include <QObject>
#include <QVariant>

namespace spacehound {

class ViewPalette;

// Feeds the desktop's light/dark, contrast and motion preferences into the palette: reads them once from
// the freedesktop settings portal (org.freedesktop.appearance "color-scheme", 1 = dark; "contrast", 1 =
// high; GNOME's "enable-animations" false or KDE's "AnimationDurationFactor" 0 = reduce motion) and
// follows the portal's change signal. Without a session bus or a portal the palette keeps light, normal
// contrast and full motion. Asks asynchronously, so a slow or absent portal never blocks start-up.
class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    explicit DesktopAppearance(ViewPalette& palette, QObject* parent = nullptr);

    // What a portal value (the variant inside the reply, or of the change signal) of `group` and `key`
    // means for the palette; a setting it does not know, or a value of the wrong type, changes nothing.
    static void apply(ViewPalette& palette, const QString& group, const QString& key, const QVariant& value);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QVariant& value);

private:
    void read(const QString& group, const QString& key);

    ViewPalette& m_palette;
};

} // namespace spacehound
