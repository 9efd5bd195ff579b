#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "App/ViewCore/Palette.hpp"
#include "App/ViewCore/Tone.hpp"

namespace spacehound {

// A colour for each reclaim category, named by the category's raw value, so that QML reads one by its
// name or by a raw value held as text (`AppPalette.categoryFills[row.category]`, undefined for no
// category).
struct CategoryColours {
    Q_GADGET
    QML_VALUE_TYPE(categoryColours)
    Q_PROPERTY(QColor caches MEMBER caches CONSTANT)
    Q_PROPERTY(QColor logs MEMBER logs CONSTANT)
    Q_PROPERTY(QColor developer MEMBER developer CONSTANT)
    Q_PROPERTY(QColor oldDownloads MEMBER oldDownloads CONSTANT)
    Q_PROPERTY(QColor duplicates MEMBER duplicates CONSTANT)
    Q_PROPERTY(QColor appLeftovers MEMBER appLeftovers CONSTANT)
    Q_PROPERTY(QColor iosBackups MEMBER iosBackups CONSTANT)
    Q_PROPERTY(QColor mailAttachments MEMBER mailAttachments CONSTANT)
    Q_PROPERTY(QColor trash MEMBER trash CONSTANT)
    Q_PROPERTY(QColor userSelected MEMBER userSelected CONSTANT)

public:
    QColor caches;
    QColor logs;
    QColor developer;
    QColor oldDownloads;
    QColor duplicates;
    QColor appLeftovers;
    QColor iosBackups;
    QColor mailAttachments;
    QColor trash;
    QColor userSelected;

    // The colour of `category`.
    [[nodiscard]] QColor& operator[](ReclaimCategory category);

    friend bool operator==(const CategoryColours&, const CategoryColours&) = default;
};

// The palette as QML sees it: the singleton "AppPalette" (QtQuick's own "Palette" type takes the plain
// name). Every colour is a property resolved for the current appearance and notified when the appearance
// changes, so every binding recolours at once. The appearance comes from the appearance setting (bound by
// the app) and, for "system", from the desktop's preferences, which `DesktopAppearance` feeds in. Created
// by `ViewKit`; lives on the GUI thread.
class ViewPalette : public QObject {
    Q_OBJECT
    // "system", "light" or "dark" (the setting's stored value); any other text counts as "system".
    Q_PROPERTY(
        QString appearanceSetting READ appearanceSetting WRITE setAppearanceSetting NOTIFY appearanceChanged)
    Q_PROPERTY(
        bool systemPrefersDark READ systemPrefersDark WRITE setSystemPrefersDark NOTIFY appearanceChanged)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY appearanceChanged)
    // The appearance drawn: "light", "dark", "highContrastLight" or "highContrastDark".
    Q_PROPERTY(QString appearance READ appearanceName NOTIFY appearanceChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY appearanceChanged)
    // The desktop asks for less motion: every animation with a reduced form takes it (values are set at
    // once, movements become fades). `DesktopAppearance` feeds it in.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor prominent READ prominent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor staged READ staged NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onStaged READ onStaged NOTIFY appearanceChanged)
    Q_PROPERTY(QColor stagedText READ stagedText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor limeLine READ limeLine NOTIFY appearanceChanged)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardStroke READ cardStroke NOTIFY appearanceChanged)
    Q_PROPERTY(QColor good READ good NOTIFY appearanceChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY appearanceChanged)
    Q_PROPERTY(QColor green READ green NOTIFY appearanceChanged)
    Q_PROPERTY(QColor destructive READ destructive NOTIFY appearanceChanged)
    Q_PROPERTY(QColor kept READ kept NOTIFY appearanceChanged)
    Q_PROPERTY(QColor purgeable READ purgeable NOTIFY appearanceChanged)
    Q_PROPERTY(QColor free READ free NOTIFY appearanceChanged)
    Q_PROPERTY(QColor folderTile READ folderTile NOTIFY appearanceChanged)
    // A chart's axis text, opaque (Qt Charts draws a translucent one far fainter).
    Q_PROPERTY(QColor chartText READ chartText NOTIFY appearanceChanged)
    Q_PROPERTY(QList<QColor> neutralTones READ neutralTones NOTIFY appearanceChanged)
    // The colour of each tone, by its Tone value: good, warning, the secondary text and the accent.
    Q_PROPERTY(QList<QColor> toneColors READ toneColors NOTIFY appearanceChanged)

    // By a category's raw value ("caches", "logs", …): fill, text and on-fill colours.
    Q_PROPERTY(spacehound::CategoryColours categoryFills READ categoryFills NOTIFY appearanceChanged)
    Q_PROPERTY(spacehound::CategoryColours categoryTexts READ categoryTexts NOTIFY appearanceChanged)
    Q_PROPERTY(spacehound::CategoryColours textsOnCategory READ textsOnCategory NOTIFY appearanceChanged)

    // The platform's semantic colours the views may use besides the palette's own: the primary, secondary,
    // tertiary and quaternary label colours, the window background and the keyboard-focus colour.
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor quaternaryText READ quaternaryText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY appearanceChanged)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY appearanceChanged)
    // Behind a bar pinned to a page's edge (no blur here): the window's grey in the light appearances and
    // the cards' navy in the dark ones, where the grey would clash with the page.
    Q_PROPERTY(QColor barBackground READ barBackground NOTIFY appearanceChanged)

    // The views' own colours beyond the palette: text and symbols on the accent or prominent fill, no
    // colour, the shade over the window behind a modal sheet or alert, a floating card's shadow, and the
    // track and thumb of the segmented picker.
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor clear READ clear CONSTANT)
    Q_PROPERTY(QColor modalShade READ modalShade NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)
    Q_PROPERTY(QColor segmentTrack READ segmentTrack NOTIFY appearanceChanged)
    Q_PROPERTY(QColor segmentThumb READ segmentThumb NOTIFY appearanceChanged)

public:
    // The tones of badges and symbols, as QML names them (AppPalette.Tone.good …); toneColors draws them.
    enum class Tone {
        good = static_cast<int>(spacehound::Tone::good),
        warning = static_cast<int>(spacehound::Tone::warning),
        secondary = static_cast<int>(spacehound::Tone::secondary),
        accent = static_cast<int>(spacehound::Tone::accent),
    };
    Q_ENUM(Tone)

    explicit ViewPalette(QObject* parent = nullptr);

    [[nodiscard]] QString appearanceSetting() const { return m_setting; }
    void setAppearanceSetting(const QString& setting);
    [[nodiscard]] bool systemPrefersDark() const { return m_systemPrefersDark; }
    void setSystemPrefersDark(bool dark);
    [[nodiscard]] bool highContrast() const { return m_highContrast; }
    void setHighContrast(bool highContrast);

    [[nodiscard]] Appearance appearance() const { return m_appearance; }
    [[nodiscard]] QString appearanceName() const;
    [[nodiscard]] bool isDark() const { return spacehound::isDark(m_appearance); }
    [[nodiscard]] bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    // `colour` in the current appearance.
    [[nodiscard]] QColor colour(const ColourSpec& colour) const;
    [[nodiscard]] static QColor colour(Appearance appearance, const ColourSpec& colour);

    [[nodiscard]] QColor accent() const { return colour(Palette::accent); }
    [[nodiscard]] QColor prominent() const { return colour(Palette::prominent); }
    [[nodiscard]] QColor staged() const { return colour(Palette::staged); }
    [[nodiscard]] QColor onStaged() const { return colour(Palette::onStaged); }
    [[nodiscard]] QColor stagedText() const { return colour(Palette::stagedText); }
    [[nodiscard]] QColor limeLine() const { return colour(Palette::limeLine); }
    [[nodiscard]] QColor pageBackground() const { return colour(Palette::pageBackground); }
    [[nodiscard]] QColor cardBackground() const { return colour(Palette::cardBackground); }
    [[nodiscard]] QColor cardStroke() const { return colour(Palette::cardStroke); }
    [[nodiscard]] QColor good() const { return colour(Palette::good); }
    [[nodiscard]] QColor warning() const { return colour(Palette::warning); }
    [[nodiscard]] QColor green() const { return colour(Palette::green); }
    [[nodiscard]] QColor destructive() const { return colour(Palette::destructive); }
    [[nodiscard]] QColor kept() const { return colour(Palette::kept); }
    [[nodiscard]] QColor purgeable() const { return colour(Palette::purgeable); }
    [[nodiscard]] QColor free() const { return colour(Palette::free); }
    [[nodiscard]] QColor folderTile() const { return colour(Palette::folderTile); }
    [[nodiscard]] QColor chartText() const { return colour(Palette::chartText); }
    [[nodiscard]] QList<QColor> neutralTones() const;
    [[nodiscard]] QList<QColor> toneColors() const;
    [[nodiscard]] CategoryColours categoryFills() const;
    [[nodiscard]] CategoryColours categoryTexts() const;
    [[nodiscard]] CategoryColours textsOnCategory() const;

    [[nodiscard]] QColor primaryText() const;
    [[nodiscard]] QColor secondaryText() const;
    [[nodiscard]] QColor tertiaryText() const;
    [[nodiscard]] QColor quaternaryText() const;
    [[nodiscard]] QColor windowBackground() const;
    [[nodiscard]] QColor barBackground() const;
    [[nodiscard]] QColor focusRing() const;
    [[nodiscard]] static QColor onAccent() { return Qt::white; }
    [[nodiscard]] static QColor clear() { return Qt::transparent; }
    [[nodiscard]] QColor modalShade() const;
    [[nodiscard]] static QColor shadow();
    [[nodiscard]] QColor segmentTrack() const;
    [[nodiscard]] QColor segmentThumb() const;

    // A token's colour at `alpha` (0 to 1): the tints of fills, highlights and hovers.
    Q_INVOKABLE [[nodiscard]] static QColor tint(const QColor& colour, double alpha);
    // A fill as it is drawn while pressed.
    Q_INVOKABLE [[nodiscard]] static QColor pressed(const QColor& colour);

Q_SIGNALS:
    // Every colour may have changed; painted items repaint on it.
    void appearanceChanged();
    void reduceMotionChanged();

private:
    void update();
    [[nodiscard]] CategoryColours byCategory(ColourSpec (*pick)(ReclaimCategory)) const;

    QString m_setting = QStringLiteral("system");
    bool m_systemPrefersDark = false;
    bool m_highContrast = false;
    bool m_reduceMotion = false;
    Appearance m_appearance = Appearance::light;
};

} // namespace spacehound
