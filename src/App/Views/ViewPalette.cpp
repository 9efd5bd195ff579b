/*
 * Turns colour specs into the concrete colours QML binds to. The setters for the setting, the dark
 * preference and high contrast store their input and go through update(), which works out one
 * appearance and then signals; the getters store nothing and resolve their colour from that
 * appearance on each read. Translucent colours start from an opaque one and get their alpha last.
 * Reduced motion has its own signal, since no colour depends on it.
 */
#include "ViewPalette.hpp"

namespace spacehound {

namespace {

// The platform's semantic colours, which the palette's table leaves to the platform: label colours are
// black or white at the platform's opacities, the window background a light or dark grey.
constexpr ColourSpec label { 0xFFFFFF, {}, {}, 0x000000 };
constexpr ColourSpec windowBack { 0x1E1E1E, {}, {}, 0xECECEC };
constexpr ColourSpec focus { 0x5974FF, {}, {}, 0x2D4DF5 };

// Replaces whatever alpha the colour had rather than multiplying it; the argument is a copy, so
// the caller's colour stays as it was.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace

ViewPalette::ViewPalette(QObject* parent)
    : QObject(parent)
{
}

void ViewPalette::setAppearanceSetting(const QString& setting)
{
    // An unchanged value returns early, because the signal makes every colour binding evaluate
    // again.
    if (setting == m_setting)
        return;
    m_setting = setting;
    update();
}

void ViewPalette::setSystemPrefersDark(bool dark)
{
    if (dark == m_systemPrefersDark)
        return;
    m_systemPrefersDark = dark;
    update();
}

void ViewPalette::setHighContrast(bool highContrast)
{
    if (highContrast == m_highContrast)
        return;
    m_highContrast = highContrast;
    update();
}

void ViewPalette::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    // Does not go through update(): the appearance is unaffected, so no colour needs to be read
    // again.
    Q_EMIT reduceMotionChanged();
}

void ViewPalette::update()
{
    // Stored before the signal, since bindings read the colours back while it is being delivered.
    m_appearance = appearanceFor(m_setting.toStdString(), m_systemPrefersDark, m_highContrast);
    // Emitted even when the appearance stayed: the setting itself is one of the notified properties.
    Q_EMIT appearanceChanged();
}

QString ViewPalette::appearanceName() const
{
    switch (m_appearance) {
    case Appearance::dark:
        return QStringLiteral("dark");
    case Appearance::highContrastLight:
        return QStringLiteral("highContrastLight");
    case Appearance::highContrastDark:
        return QStringLiteral("highContrastDark");
    case Appearance::light:
        break;
    }
    return QStringLiteral("light");
}

QColor ViewPalette::colour(Appearance appearance, const ColourSpec& colour)
{
    // The result is fully opaque: a resolved 0x1E1E1E becomes 0xFF1E1E1E.
    return QColor::fromRgb(0xFF000000u | Palette::resolve(appearance, colour));
}

QColor ViewPalette::colour(const ColourSpec& spec) const
{
    return colour(m_appearance, spec);
}

// Returns a reference so that byCategory() can assign through it. A new category needs a case here
// as well as a field and a property; the return after the switch catches values outside the enum.
QColor& CategoryColours::operator[](ReclaimCategory category)
{
    switch (category) {
    case ReclaimCategory::caches:
        return caches;
    case ReclaimCategory::logs:
        return logs;
    case ReclaimCategory::developer:
        return developer;
    case ReclaimCategory::oldDownloads:
        return oldDownloads;
    case ReclaimCategory::duplicates:
        return duplicates;
    case ReclaimCategory::appLeftovers:
        return appLeftovers;
    case ReclaimCategory::iosBackups:
        return iosBackups;
    case ReclaimCategory::mailAttachments:
        return mailAttachments;
    case ReclaimCategory::trash:
        return trash;
    case ReclaimCategory::userSelected:
        return userSelected;
    }
    return userSelected;
}

QList<QColor> ViewPalette::neutralTones() const
{
    QList<QColor> tones;
    for (const ColourSpec& tone : Palette::neutralTones)
        tones.append(colour(tone));
    return tones;
}

// Calls `pick` for each category and resolves the spec in the current appearance. A field whose
// category is not in allCases would keep an invalid QColor.
CategoryColours ViewPalette::byCategory(ColourSpec (*pick)(ReclaimCategory)) const
{
    CategoryColours colours;
    for (ReclaimCategory category : ReclaimCategories::allCases)
        colours[category] = colour(pick(category));
    return colours;
}

CategoryColours ViewPalette::categoryFills() const
{
    return byCategory(&Palette::categoryFill);
}

CategoryColours ViewPalette::categoryTexts() const
{
    return byCategory(&Palette::categoryText);
}

CategoryColours ViewPalette::textsOnCategory() const
{
    return byCategory(&Palette::textOnCategory);
}

// Label colours fade less in the high-contrast appearances, so secondary text stays readable there.
QColor ViewPalette::primaryText() const
{
    return withAlpha(colour(label), m_highContrast ? 1.0 : 0.85);
}

QColor ViewPalette::secondaryText() const
{
    // High contrast is tested first and uses one opacity for light and dark; otherwise the label
    // is slightly stronger on dark, 0.55 against 0.5.
    return withAlpha(colour(label), m_highContrast ? 0.72 : (isDark() ? 0.55 : 0.5));
}

QColor ViewPalette::tertiaryText() const
{
    return withAlpha(colour(label), m_highContrast ? 0.45 : 0.26);
}

QColor ViewPalette::quaternaryText() const
{
    return withAlpha(colour(label), m_highContrast ? 0.2 : 0.1);
}

QColor ViewPalette::windowBackground() const
{
    return colour(windowBack);
}

QColor ViewPalette::barBackground() const
{
    return isDark() ? cardBackground() : windowBackground();
}

QColor ViewPalette::focusRing() const
{
    return withAlpha(colour(focus), 0.5);
}

QColor ViewPalette::modalShade() const
{
    return withAlpha(Qt::black, isDark() ? 0.45 : 0.25);
}

// Static because it is the same in every appearance, which is what lets its property be CONSTANT.
QColor ViewPalette::shadow()
{
    return withAlpha(Qt::black, 0.12);
}

QColor ViewPalette::segmentTrack() const
{
    // White lightens a dark backdrop and black darkens a light one, so the track stands out from
    // either.
    return isDark() ? withAlpha(Qt::white, 0.08) : withAlpha(Qt::black, 0.06);
}

QColor ViewPalette::segmentThumb() const
{
    // In the dark appearances the thumb is a stronger white than the track, 0.2 against 0.08; in
    // the light ones it is the opaque card colour.
    return isDark() ? withAlpha(Qt::white, 0.2) : cardBackground();
}

// QML indexes this list by Tone value, so the two orders must change together. The third colour is
// translucent, the others opaque.
QList<QColor> ViewPalette::toneColors() const
{
    // In the order of Tone.
    return { good(), warning(), secondaryText(), accent() };
}

QColor ViewPalette::tint(const QColor& colour, double alpha)
{
    return withAlpha(colour, alpha);
}

QColor ViewPalette::pressed(const QColor& colour)
{
    // Divides the HSV value by 1.15, so a value of 230 becomes 200; hue and alpha stay, and black
    // does not change.
    return colour.darker(115);
}

} // namespace spacehound
