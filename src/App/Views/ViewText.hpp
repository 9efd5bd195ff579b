#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "App/Models/SizeFormatter.hpp"
#include "App/ViewCore/FieldGuideNotes.hpp"

namespace spacehound {

// A byte figure split for display: the number, the unit and the whole text ("1.5", "KB", "1.5 KB").
struct ByteFigure {
    Q_GADGET
    QML_VALUE_TYPE(byteFigure)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString unit MEMBER unit CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    QString value;
    QString unit;
    QString text;

    friend bool operator==(const ByteFigure&, const ByteFigure&) = default;
};

// The texts views show that are worked out rather than bound: byte figures split into number and unit,
// relative dates, and the field guide's card and notes for a path. The singleton "ViewText"; created in
// main() (or a test's setup), GUI thread only.
class ViewText : public QObject {
    Q_OBJECT
    // Changes with the locale: a binding that calls bytes() or byteParts() reads it too.
    Q_PROPERTY(int sizeRevision READ sizeRevision NOTIFY sizeRevisionChanged)

public:
    explicit ViewText(const FieldGuide& guide, QObject* parent = nullptr);

    [[nodiscard]] int sizeRevision() const { return m_sizes.revision(); }

    // A byte count for a figure: rounded to whole bytes (halves away from zero; negative and not-a-number
    // as 0) and split into its number and unit.
    Q_INVOKABLE [[nodiscard]] spacehound::ByteFigure byteParts(double bytes) const;
    Q_INVOKABLE [[nodiscard]] QString bytes(double bytes) const;

    // The width of a size bar's fill (see sizeBarFillWidth).
    Q_INVOKABLE [[nodiscard]] double sizeBarFill(double fraction, double width, double height) const;

    // A menu command's shortcut as this desktop writes it ("Ctrl+Shift+H"), whatever form the action holds it
    // in (text, key sequence or standard key); empty for none.
    Q_INVOKABLE [[nodiscard]] static QString shortcutText(const QVariant& shortcut);

    // "just now", or how long before now `date` was in the user's language.
    Q_INVOKABLE [[nodiscard]] QString relativeDate(const QDateTime& date) const;

    // The "About this" card's texts for `path` (exact bytes or text), or null when the guide describes
    // neither the path nor an ancestor: {"title", "subtitle", "what", "regrowth", "regrowthSymbol",
    // "regrowthTone" (an AppPalette.Tone), "withoutIt", "manage"} ("subtitle" and "manage" empty when
    // absent).
    Q_INVOKABLE [[nodiscard]] QVariant fieldGuideCard(const QVariant& path);
    // The one-sentence and the short note for `path`; empty when the guide has none.
    Q_INVOKABLE [[nodiscard]] QString fieldGuideNote(const QVariant& path);
    Q_INVOKABLE [[nodiscard]] QString fieldGuideShortNote(const QVariant& path);
    // The title of the guide's entry for `path` itself; empty when the guide describes only a folder
    // above it, or nothing.
    Q_INVOKABLE [[nodiscard]] QString fieldGuideTitle(const QVariant& path);

Q_SIGNALS:
    void sizeRevisionChanged();

private:
    [[nodiscard]] const std::optional<FieldGuideMatch>& match(const QVariant& path);

    SizeFormatter m_sizes;
    FieldGuideMatchCache m_matches;
};

} // namespace spacehound
