/*
 * Feeds single desktop settings (a group, a key and a value) into DesktopAppearance::apply and
 * checks what they change in a ViewPalette. One test runs a table of motion settings, each on a
 * fresh palette. The other sends several settings to one palette, so its checks depend on the
 * calls before them. Together they pin down that a key counts only within its own group.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "App/Views/DesktopAppearance.hpp"
#include "App/Views/ViewPalette.hpp"

namespace spacehound {
namespace {

const QString gnome = QStringLiteral("org.gnome.desktop.interface");
const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString appearance = QStringLiteral("org.freedesktop.appearance");

// What the desktop's settings, as its portal hands them out, make of the palette's motion, starting from
// full motion or from reduced motion.
TEST(DesktopAppearance, MotionFollowsGnomeAndKdeSettingsAndIgnoresWhatItDoesNotKnow)
{
    // The state before is part of each case, because a setting that is ignored must keep the
    // earlier value rather than fall back to a default.
    struct Case {
        QString group;
        QString key;
        QVariant value;
        bool reducedBefore;
        bool reducedAfter;
    };
    // GNOME's switch is turned round: animations false gives reduced motion true. KDE's is a
    // factor, where 0 reduces motion, as a number or as the text "0", and 0.5 brings full motion
    // back. Text that is no number leaves the state alone.
    const Case cases[] = {
        { gnome, QStringLiteral("enable-animations"), false, false, true },
        { gnome, QStringLiteral("enable-animations"), true, true, false },
        { kde, QStringLiteral("AnimationDurationFactor"), 0.0, false, true },
        { kde, QStringLiteral("AnimationDurationFactor"), QStringLiteral("0"), false, true },
        { kde, QStringLiteral("AnimationDurationFactor"), 0.5, true, false },
        { kde, QStringLiteral("AnimationDurationFactor"), QStringLiteral("slow"), true, true },
        // A value of the wrong type, another group's key and an unknown key change nothing.
        { gnome, QStringLiteral("enable-animations"), 0U, false, false },
        { appearance, QStringLiteral("enable-animations"), false, false, false },
        { gnome, QStringLiteral("gtk-theme"), false, true, true },
    };
    for (const Case& test : cases) {
        // A new palette for each case keeps one row's result from becoming the next row's start.
        ViewPalette palette;
        palette.setReduceMotion(test.reducedBefore);
        DesktopAppearance::apply(palette, test.group, test.key, test.value);
        EXPECT_EQ(palette.reduceMotion(), test.reducedAfter)
            << test.group.toStdString() << " " << test.key.toStdString() << " "
            << test.value.toString().toStdString();
    }
}

TEST(DesktopAppearance, OnlyTheAppearanceGroupSetsDarkAndContrast)
{
    ViewPalette palette;
    // The right keys under the wrong groups come first, while both flags are still false. After
    // the calls below, a wrongly accepted key would no longer show.
    DesktopAppearance::apply(palette, gnome, QStringLiteral("color-scheme"), 1U);
    DesktopAppearance::apply(palette, kde, QStringLiteral("contrast"), 1U);
    EXPECT_FALSE(palette.systemPrefersDark());
    EXPECT_FALSE(palette.highContrast());
    DesktopAppearance::apply(palette, appearance, QStringLiteral("color-scheme"), 1U);
    DesktopAppearance::apply(palette, appearance, QStringLiteral("contrast"), 1U);
    EXPECT_TRUE(palette.systemPrefersDark());
    EXPECT_TRUE(palette.highContrast());
    // Dark and contrast leave motion alone, so it still has the value the palette began with.
    EXPECT_FALSE(palette.reduceMotion());
}

} // namespace
} // namespace spacehound
