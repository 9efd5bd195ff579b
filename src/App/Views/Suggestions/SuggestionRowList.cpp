/*
 * Gives rows their keys, finds a row by key and reads one field of a row for a role. Building and
 * searching both go through keyOf, so the two cannot drift apart.
 */
#include "SuggestionRowList.hpp"

namespace spacehound {

QByteArray SuggestionRowList::keyOf(Kind kind, const QByteArray& key)
{
    // The kind keeps rows with the same text apart: a group titled "Logs" has the key "1:Logs" and
    // its "Show all" link "4:Logs".
    return QByteArray::number(static_cast<int>(kind)) + ':' + key;
}

int SuggestionRowList::indexOf(Kind kind, const QVariant& key) const
{
    // A byte array is used as it stands, so a path that is not valid UTF-8 is still found; other
    // values are turned into UTF-8 text.
    const QByteArray bytes
        = key.userType() == QMetaType::QByteArray ? key.toByteArray() : key.toString().toUtf8();
    return indexOfKey(keyOf(kind, bytes));
}

QVariant SuggestionRowList::value(const SuggestionRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KindRole:
        return static_cast<int>(row.kind);
    case GroupRole:
        return row.group;
    case PathRole:
        return row.path;
    case TitleRole:
        return row.title;
    case DetailRole:
        return row.detail;
    case TooltipRole:
        return row.tooltip;
    case SizeTextRole:
        return row.sizeText;
    case SummaryRole:
        return row.summary;
    case NoteRole:
        return row.note;
    case LinkRole:
        return row.link;
    case CategoryRole:
        return row.category;
    case SymbolRole:
        return row.symbol;
    case LeadRole:
        return row.lead;
    case CheckStateRole:
        return static_cast<int>(row.checkState);
    case CheckLabelRole:
        return row.checkLabel;
    case CanStageRole:
        return row.canStage;
    case ReportOnlyRole:
        return row.reportOnly;
    case ShowsOpenRole:
        return row.showsOpen;
    case ExpandedRole:
        return row.expanded;
    case NeedsAccessRole:
        return row.needsAccess;
    case FirstInGroupRole:
        return row.firstInGroup;
    case CardTopRole:
        return row.cardTop;
    case CardBottomRole:
        return row.cardBottom;
    case GroupEndRole:
        return row.groupEnd;
    case DividerRole:
        return row.divider;
    }
    // A role outside the list gives an invalid QVariant.
    return {};
}

} // namespace spacehound
