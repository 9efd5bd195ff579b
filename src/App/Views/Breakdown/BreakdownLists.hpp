#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "App/Models/RowListModel.hpp"
#include "App/ViewCore/BreakdownTexts.hpp"

namespace spacehound {

struct BreakdownLegendRow;
struct BreakdownGroupRow;
struct StorageItemRow;
struct BreakdownUnseenRow;

// The breakdown page's lists, each filled by the BreakdownPresenter on the main thread. Every row has a
// "key" role, the id the report gives it, which the page names its delegates by.

// The summary's legend: the pieces of the bar, then free space.
class BreakdownLegendList : public RowListModel<BreakdownLegendList, BreakdownLegendRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the breakdown page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the segment id
        LabelRole,
        AmountRole, // a text
        FillRole,
        LightRole, // drawn outlined
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const BreakdownLegendRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { LabelRole, "label" },
        { AmountRole, "amount" }, { FillRole, "fill" }, { LightRole, "light" } };

Q_SIGNALS:
    void countChanged();
};

// One group's items, in the report's order. `notes` is a list of { text, symbol, tone, action, help }
// (AppPalette.Tone and BreakdownPresenter.BadgeAction), `parts` a list of { key, title, explanation,
// sizeText, path, exists }; a path is its exact bytes, or undefined when the item has none.
class BreakdownItemList : public RowListModel<BreakdownItemList, StorageItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the breakdown page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the item id
        TitleRole,
        ExplanationRole,
        SizeTextRole,
        SizeTooltipRole,
        FractionRole, // of the group's total
        PathRole,
        ExistsRole,
        CloneNoteRole,
        NotesRole,
        PartsRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const StorageItemRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { TitleRole, "title" },
        { ExplanationRole, "explanation" }, { SizeTextRole, "sizeText" }, { SizeTooltipRole, "sizeTooltip" },
        { FractionRole, "fraction" }, { PathRole, "path" }, { ExistsRole, "exists" },
        { CloneNoteRole, "cloneNote" }, { NotesRole, "notes" }, { PartsRole, "parts" } };

Q_SIGNALS:
    void countChanged();
};

// The groups, each with the list of its items.
class BreakdownGroupList : public RowListModel<BreakdownGroupList, BreakdownGroupRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the breakdown page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the group id
        TitleRole,
        ExplanationRole,
        TotalTextRole,
        ItemsRole, // a BreakdownItemList
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const BreakdownGroupRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { TitleRole, "title" },
        { ExplanationRole, "explanation" }, { TotalTextRole, "totalText" }, { ItemsRole, "items" } };

Q_SIGNALS:
    void countChanged();
};

// The rows of the card about what the program cannot see.
class BreakdownUnseenList : public RowListModel<BreakdownUnseenList, BreakdownUnseenRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the breakdown page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, SymbolRole, TextRole, WarnsRole, FreesOnItsOwnRole };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const BreakdownUnseenRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { SymbolRole, "symbol" }, { TextRole, "text" },
        { WarnsRole, "warns" }, { FreesOnItsOwnRole, "freesOnItsOwn" } };

Q_SIGNALS:
    void countChanged();
};

struct BreakdownLegendRow {
    QByteArray key; // the segment id
    QString label;
    QString amount;
    QColor fill;
    bool light = false;

    bool operator==(const BreakdownLegendRow&) const = default;
};

struct BreakdownBadge {
    QString text;
    QString symbol;
    Tone tone = Tone::secondary;
    BreakdownTexts::BadgeAction action = BreakdownTexts::BadgeAction::none;
    QString help;

    bool operator==(const BreakdownBadge&) const = default;
};

struct BreakdownPart {
    QByteArray key; // the part's id
    QString title;
    QString explanation;
    QString sizeText;
    std::optional<QByteArray> path; // exact bytes
    bool exists = false;

    bool operator==(const BreakdownPart&) const = default;
};

struct StorageItemRow {
    QByteArray key; // the item id
    QString title;
    QString explanation;
    QString sizeText;
    QString sizeTooltip;
    double fraction = 0;
    std::optional<QByteArray> path; // exact bytes
    bool exists = false;
    QString cloneNote;
    std::vector<BreakdownBadge> notes;
    std::vector<BreakdownPart> parts;

    bool operator==(const StorageItemRow&) const = default;
};

struct BreakdownGroupRow {
    QByteArray key; // the group id
    QString title;
    QString explanation;
    QString totalText;
    BreakdownItemList* items = nullptr; // owned by the presenter

    bool operator==(const BreakdownGroupRow&) const = default;
};

struct BreakdownUnseenRow {
    QByteArray key; // the row's id
    QString symbol;
    QString text;
    bool warns = false;
    bool freesOnItsOwn = false;

    bool operator==(const BreakdownUnseenRow&) const = default;
};

} // namespace spacehound
