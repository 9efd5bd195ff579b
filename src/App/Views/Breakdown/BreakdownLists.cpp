/*
 * Answers the breakdown page's role lookups: each list's value() maps one field of a row struct to
 * the QVariant that QML reads. Nested notes and parts become lists of maps, since their structs
 * are plain C++ types without properties for QML to read. A role outside a list's enum gives an
 * invalid QVariant.
 */
#include "BreakdownLists.hpp"

#include <QVariantList>

namespace spacehound {

namespace {

// An invalid QVariant reaches QML as undefined, which keeps "no path" apart from a path that is
// empty.
QVariant pathValue(const std::optional<QByteArray>& path)
{
    return path ? QVariant(*path) : QVariant();
}

// The keys are the names the page's delegates read, so renaming one here breaks them without a
// compile error. The enums go over as plain ints to be compared with the values QML knows.
QVariantList noteValues(const std::vector<BreakdownBadge>& notes)
{
    QVariantList values;
    for (const BreakdownBadge& note : notes) {
        values.append(QVariantMap { { "text", note.text }, { "symbol", note.symbol },
            { "tone", static_cast<int>(note.tone) }, { "action", static_cast<int>(note.action) },
            { "help", note.help } });
    }
    return values;
}

// The key is decoded to text, while the path stays a byte array, because a file name need not be
// valid UTF-8 and decoding could change it.
QVariantList partValues(const std::vector<BreakdownPart>& parts)
{
    QVariantList values;
    for (const BreakdownPart& part : parts) {
        values.append(QVariantMap { { "key", QString::fromUtf8(part.key) }, { "title", part.title },
            { "explanation", part.explanation }, { "sizeText", part.sizeText },
            { "path", pathValue(part.path) }, { "exists", part.exists } });
    }
    return values;
}

} // namespace

// The switch is on the enum without a default label, so a compiler can point out a role added to
// the enum but not answered here.
QVariant BreakdownLegendList::value(const BreakdownLegendRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        return QString::fromUtf8(row.key);
    case LabelRole:
        return row.label;
    case AmountRole:
        return row.amount;
    case FillRole:
        return row.fill;
    case LightRole:
        return row.light;
    }
    return {};
}

QVariant BreakdownItemList::value(const StorageItemRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        return QString::fromUtf8(row.key);
    case TitleRole:
        return row.title;
    case ExplanationRole:
        return row.explanation;
    case SizeTextRole:
        return row.sizeText;
    case SizeTooltipRole:
        return row.sizeTooltip;
    case FractionRole:
        return row.fraction;
    case PathRole:
        return pathValue(row.path);
    case ExistsRole:
        return row.exists;
    case CloneNoteRole:
        return row.cloneNote;
    case NotesRole:
        return noteValues(row.notes);
    case PartsRole:
        return partValues(row.parts);
    }
    return {};
}

QVariant BreakdownGroupList::value(const BreakdownGroupRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        return QString::fromUtf8(row.key);
    case TitleRole:
        return row.title;
    case ExplanationRole:
        return row.explanation;
    case TotalTextRole:
        return row.totalText;
    case ItemsRole:
        // Hands over the pointer, not a copy of the items, so a later change inside that list
        // reaches the view through the list's own signals.
        return QVariant::fromValue(row.items);
    }
    return {};
}

QVariant BreakdownUnseenList::value(const BreakdownUnseenRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        return QString::fromUtf8(row.key);
    case SymbolRole:
        return row.symbol;
    case TextRole:
        return row.text;
    case WarnsRole:
        return row.warns;
    case FreesOnItsOwnRole:
        return row.freesOnItsOwn;
    }
    return {};
}

} // namespace spacehound
