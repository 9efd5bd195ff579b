/*
 * Defines the row records of the overview and the list models that show them to QML. The presenter
 * builds a vector of rows and passes it to setRows; RowListModel, which takes the list class
 * itself as a template argument, gets the role names from the list's roles table and the fields
 * from its value(). A new field therefore has to be added to the record, the Role enum, the roles
 * table, the switch in value() and the presenter's initialiser.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Models/RowListModel.hpp"

namespace spacehound {

// The lists need only these names to declare their base and value(); the full definitions follow
// the lists.
struct LegendRow;
struct ProgressItemRow;
struct BiggestRow;
struct RecentCleanupRow;

// The overview's four lists, each filled by the OverviewPresenter on the main thread.

// The ring's legend: one row per slice, keyed by the slice's id ("caches", "kept", "free" …).
class OverviewLegendList : public RowListModel<OverviewLegendList, LegendRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the overview's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Starts above Qt::UserRole to stay clear of Qt's own roles. Qt::UserRole is 256, so KeyRole
    // is 257 and TooltipRole 261.
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, AmountRole, IsCategoryRole, TooltipRole };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const LegendRow& row, int role) const;
    // Delegates bind to these strings, so a renamed one breaks the QML that uses it without a C++
    // error.
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { LabelRole, "label" },
        { AmountRole, "amount" }, { IsCategoryRole, "isCategory" }, { TooltipRole, "tooltip" } };

Q_SIGNALS:
    // Declared in each list because moc cannot process a class template, so the shared base cannot
    // hold the signal.
    void countChanged();
};

// The running scan's largest top-level items, keyed by their names' bytes.
class ScanProgressItemList : public RowListModel<ScanProgressItemList, ProgressItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the overview's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // The row's key has no role here, nor in the two lists below; only the legend shows its key to
    // QML.
    enum Role { NameRole = Qt::UserRole + 1, IsDirectoryRole, SizeTextRole, FractionRole };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const ProgressItemRow& row, int role) const;
    static constexpr ListRole roles[] = { { NameRole, "name" }, { IsDirectoryRole, "isDirectory" },
        { SizeTextRole, "sizeText" }, { FractionRole, "fraction" } };

Q_SIGNALS:
    void countChanged();
};

// The last scan's biggest items, keyed by their nodes.
class BiggestItemList : public RowListModel<BiggestItemList, BiggestRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the overview's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PathRole, SizeTextRole, FractionRole };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const BiggestRow& row, int role) const;
    static constexpr ListRole roles[] = { { NameRole, "name" }, { PathRole, "path" },
        { SizeTextRole, "sizeText" }, { FractionRole, "fraction" } };

Q_SIGNALS:
    void countChanged();
};

// The newest cleanups, keyed by their ids.
class RecentCleanupList : public RowListModel<RecentCleanupList, RecentCleanupRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the overview's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, DateTextRole, SizeTextRole, RestoredRole };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const RecentCleanupRow& row, int role) const;
    static constexpr ListRole roles[] = { { TitleRole, "title" }, { DateTextRole, "dateText" },
        { SizeTextRole, "sizeText" }, { RestoredRole, "restored" } };

Q_SIGNALS:
    void countChanged();
};

// The presenter fills the records by position, so the field order is part of their contract:
// swapping label and amount would still compile and show the wrong texts.
struct LegendRow {
    QByteArray key; // the slice id
    QString label;
    QString amount;
    bool isCategory = false;
    QString tooltip;

    bool operator==(const LegendRow&) const = default;
};

struct ProgressItemRow {
    QByteArray key; // the name's exact bytes
    QString name;
    bool isDirectory = false;
    QString sizeText;
    // Share of the first item's bytes, or 1 for each row while that item has none.
    double fraction = 0;

    bool operator==(const ProgressItemRow&) const = default;
};

struct BiggestRow {
    QByteArray key; // the node, as text
    QString name;
    QByteArray path; // exact bytes
    QString sizeText;
    // Share of the whole tree's size, not of the biggest item's.
    double fraction = 0;

    bool operator==(const BiggestRow&) const = default;
};

struct RecentCleanupRow {
    QByteArray key; // the cleanup's id
    QString title;
    QString dateText;
    QString sizeText;
    bool restored = false;

    bool operator==(const RecentCleanupRow&) const = default;
};

} // namespace spacehound
