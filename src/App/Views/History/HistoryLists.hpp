#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Models/RowListModel.hpp"

namespace spacehound {

struct MovedItemRow;
struct LastingRuleRow;
struct SavedSnapshotRow;
struct FolderChangeRow;

// The items an expanded cleanup card lists, in the order the cleanup moved them, keyed by the item's id.
// Filled by CleanupItems on the main thread.
class MovedItemList : public RowListModel<MovedItemList, MovedItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a cleanup card's items.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the item's id, as text
        NameRole,
        PlaceRole,
        SizeTextRole,
        CategoryRole,
        StatusRole,
        TooltipRole,
        RestoredPathRole, // exact bytes
        TrashPathRole, // exact bytes
        MenuRole, // a CleanupItems::ItemMenu
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const MovedItemRow& row, int role) const;
    static constexpr ListRole roles[]
        = { { KeyRole, "key" }, { NameRole, "name" }, { PlaceRole, "place" }, { SizeTextRole, "sizeText" },
              { CategoryRole, "category" }, { StatusRole, "status" }, { TooltipRole, "tooltip" },
              { RestoredPathRole, "restoredPath" }, { TrashPathRole, "trashPath" }, { MenuRole, "menu" } };

Q_SIGNALS:
    void countChanged();
};

struct MovedItemRow {
    QByteArray key; // the item's id, UTF-8
    QString name;
    QString place; // where it came from, with "~"
    QString sizeText;
    QString category; // the category's raw value
    int status = 0; // a CleanupItems::Status, which QML compares
    QString tooltip;
    QByteArray restoredPath; // empty unless it was put back
    QByteArray trashPath;
    int menu = 0; // a CleanupItems::ItemMenu, which QML compares

    bool operator==(const MovedItemRow&) const = default;
};

// The rules of the space-that-lasts card, each with its verdict and figures, keyed by the summary's id.
// Filled by the HistoryPresenter on the main thread.
class LastingRuleList : public RowListModel<LastingRuleList, LastingRuleRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the summary's id
        TitleRole,
        CategoryRole,
        VerdictRole,
        VerdictIsWarningRole,
        StayedShareRole,
        HasStayedRole,
        HasCameBackRole,
        FiguresRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const LastingRuleRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { TitleRole, "title" },
        { CategoryRole, "category" }, { VerdictRole, "verdict" },
        { VerdictIsWarningRole, "verdictIsWarning" }, { StayedShareRole, "stayedShare" },
        { HasStayedRole, "hasStayed" }, { HasCameBackRole, "hasCameBack" }, { FiguresRole, "figures" } };

Q_SIGNALS:
    void countChanged();
};

struct LastingRuleRow {
    QByteArray key; // the summary's id, UTF-8
    QString title;
    QString category; // the category's raw value
    QString verdict;
    bool verdictIsWarning = false;
    double stayedShare = 0;
    bool hasStayed = false;
    bool hasCameBack = false;
    QString figures;

    bool operator==(const LastingRuleRow&) const = default;
};

// The saved snapshots, in the activity model's order, each with whether it is picked for a comparison, keyed
// by its id. Filled by the HistoryPresenter on the main thread.
class SavedSnapshotList : public RowListModel<SavedSnapshotList, SavedSnapshotRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the snapshot's id
        NameRole,
        DetailRole,
        SizeTextRole,
        PickedRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const SavedSnapshotRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { NameRole, "name" }, { DetailRole, "detail" },
        { SizeTextRole, "sizeText" }, { PickedRole, "picked" } };

Q_SIGNALS:
    void countChanged();
};

struct SavedSnapshotRow {
    QByteArray key; // the snapshot's id, UTF-8
    QString name;
    QString detail;
    QString sizeText;
    bool picked = false;

    bool operator==(const SavedSnapshotRow&) const = default;
};

// One column of a comparison of two snapshots: the folders that grew, or those that shrank, keyed by the
// path relative to the scanned folder. Filled by the HistoryPresenter on the main thread.
class FolderChangeList : public RowListModel<FolderChangeList, FolderChangeRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the relative path, exact bytes
        NameRole,
        PathRole, // for display
        DeltaTextRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const FolderChangeRow& row, int role) const;
    static constexpr ListRole roles[]
        = { { KeyRole, "key" }, { NameRole, "name" }, { PathRole, "path" }, { DeltaTextRole, "deltaText" } };

Q_SIGNALS:
    void countChanged();
};

struct FolderChangeRow {
    QByteArray key; // the relative path, exact bytes
    QString name;
    QString path; // for display; empty for the scanned folder itself
    QString deltaText;

    bool operator==(const FolderChangeRow&) const = default;
};

} // namespace spacehound
