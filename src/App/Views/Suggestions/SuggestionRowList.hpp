#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Models/RowListModel.hpp"

namespace spacehound {

struct SuggestionRow;

// The suggestions page as one list, row by row as the page's ListView shows it, so that only the rows on
// screen are made: each section's heading, its groups, an expanded group's rules with their candidates and
// its "Show all" link, then the items staged on other pages. A row says where it sits in its section's
// card (rounded at the top or the bottom, a divider below), so that the rows together draw the card. Filled
// by the CleanupViewModel on the main thread.
class SuggestionRowList : public RowListModel<SuggestionRowList, SuggestionRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the suggestions page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Kind {
        sectionHeading, // title, sizeText (the section's total), needsAccess
        group, // a rule group: title, category, symbol, lead, canStage, checkState, checkLabel, summary,
               // sizeText, expanded
        rule, // a rule of an expanded group: title, symbol, category, detail (its explanation), reportOnly,
              // showsOpen, link, note; firstInGroup
        candidate, // path, title, detail, tooltip, sizeText, reportOnly, checkState, checkLabel
        showAll, // the group's "Show all N items" link, in title
        otherHeading, // "Added from other views", with the items' total in sizeText
        otherItem, // path, title (its name), detail, sizeText, checkLabel
    };
    Q_ENUM(Kind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        GroupRole, // the title of the group the row belongs to
        PathRole, // exact bytes
        TitleRole,
        DetailRole,
        TooltipRole,
        SizeTextRole,
        SummaryRole,
        NoteRole,
        LinkRole,
        CategoryRole, // raw value
        SymbolRole,
        LeadRole, // raw value of what heads a group that cannot be staged
        CheckStateRole, // a Qt::CheckState; rows without a check box say Qt::Unchecked
        CheckLabelRole,
        CanStageRole,
        ReportOnlyRole,
        ShowsOpenRole,
        ExpandedRole,
        NeedsAccessRole,
        FirstInGroupRole, // the first rule of an expanded group
        CardTopRole, // the first row of its section's card
        CardBottomRole, // the last row of its section's card
        GroupEndRole, // the last row of an expanded group
        DividerRole, // a line below the row, between two groups or two items
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    // The position of the row of `kind` for `key` (see keyOf), or -1.
    Q_INVOKABLE [[nodiscard]] int indexOf(
        spacehound::SuggestionRowList::Kind kind, const QVariant& key) const;

    [[nodiscard]] QVariant value(const SuggestionRow& row, int role) const;
    static constexpr ListRole roles[] = { { KindRole, "kind" }, { GroupRole, "group" }, { PathRole, "path" },
        { TitleRole, "title" }, { DetailRole, "detail" }, { TooltipRole, "tooltip" },
        { SizeTextRole, "sizeText" }, { SummaryRole, "summary" }, { NoteRole, "note" }, { LinkRole, "link" },
        { CategoryRole, "category" }, { SymbolRole, "symbol" }, { LeadRole, "lead" },
        { CheckStateRole, "checkState" }, { CheckLabelRole, "checkLabel" }, { CanStageRole, "canStage" },
        { ReportOnlyRole, "reportOnly" }, { ShowsOpenRole, "showsOpen" }, { ExpandedRole, "expanded" },
        { NeedsAccessRole, "needsAccess" }, { FirstInGroupRole, "firstInGroup" }, { CardTopRole, "cardTop" },
        { CardBottomRole, "cardBottom" }, { GroupEndRole, "groupEnd" }, { DividerRole, "divider" } };

    // A row's key: its kind and what it shows, which is the section's id for a heading, the group's title
    // for a group and its "Show all" link, the group's title, a line feed and the rule's id for a rule,
    // that and another line feed and the path for a candidate, the path for another page's item and
    // nothing for their heading.
    [[nodiscard]] static QByteArray keyOf(Kind kind, const QByteArray& key);

Q_SIGNALS:
    void countChanged();
};

struct SuggestionRow {
    QByteArray key;
    SuggestionRowList::Kind kind = SuggestionRowList::Kind::group;
    QString group;
    QByteArray path;
    QString title;
    QString detail;
    QString tooltip;
    QString sizeText;
    QString summary;
    QString note;
    QString link;
    QString category;
    QString symbol;
    QString lead;
    Qt::CheckState checkState = Qt::Unchecked;
    QString checkLabel;
    bool canStage = false;
    bool reportOnly = false;
    bool showsOpen = false;
    bool expanded = false;
    bool needsAccess = false;
    bool firstInGroup = false;
    bool cardTop = false;
    bool cardBottom = false;
    bool groupEnd = false;
    bool divider = false;

    bool operator==(const SuggestionRow&) const = default;
};

} // namespace spacehound
