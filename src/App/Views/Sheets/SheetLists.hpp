#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "App/Models/RowListModel.hpp"
#include "TrashService/RestoreFailure.hpp"
#include "TrashService/SkippedItem.hpp"

namespace spacehound {

struct SkippedItemRow;
struct RestoreFailureRow;
struct StagedItemRow;

// The items a cleanup skipped, each with its reason, in the cleanup's order, keyed by the path. Shown by
// the completion sheet and by an expanded cleanup card of the history page; filled by their models on the
// main thread.
class SkippedItemList : public RowListModel<SkippedItemList, SkippedItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the model of the completion sheet or of a cleanup card.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the path, exact bytes
        PathRole, // the same
        NameRole,
        ReasonRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] static std::vector<SkippedItemRow> rowsOf(const std::vector<SkippedItem>& items);

    [[nodiscard]] QVariant value(const SkippedItemRow& row, int role) const;
    static constexpr ListRole roles[]
        = { { KeyRole, "key" }, { PathRole, "path" }, { NameRole, "name" }, { ReasonRole, "reason" } };

Q_SIGNALS:
    void countChanged();
};

struct SkippedItemRow {
    QByteArray key; // the path, exact bytes
    QString name;
    QString reason;

    bool operator==(const SkippedItemRow&) const = default;
};

// What the last put back could not bring back, and why, keyed by the item's id. Shown by the completion
// sheet and by the history page's card of that cleanup; filled by their models on the main thread.
class RestoreFailureList : public RowListModel<RestoreFailureList, RestoreFailureRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the completion sheet's model or the history page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the item's id, as text
        NameRole,
        ReasonRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] static std::vector<RestoreFailureRow> rowsOf(const std::vector<RestoreFailure>& failures);

    [[nodiscard]] QVariant value(const RestoreFailureRow& row, int role) const;
    static constexpr ListRole roles[]
        = { { KeyRole, "key" }, { NameRole, "name" }, { ReasonRole, "reason" } };

Q_SIGNALS:
    void countChanged();
};

struct RestoreFailureRow {
    QByteArray key; // the item's id, UTF-8
    QString name;
    QString reason;

    bool operator==(const RestoreFailureRow&) const = default;
};

// The review sheet's staged items, section after section as the tray groups them by category, then the
// items that stay, keyed by the path. Filled by the ConfirmCleanupModel on the main thread.
class StagedItemList : public RowListModel<StagedItemList, StagedItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the review sheet's model.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the path, exact bytes
        PathRole, // the same
        NameRole,
        DetailRole,
        SizeTextRole,
        SectionRole,
        KeepLabelRole,
        KeptRole, // stays, so that one copy of each duplicate does
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    // The row of the item at `path`, or -1.
    Q_INVOKABLE [[nodiscard]] int indexOf(const QByteArray& path) const { return indexOfKey(path); }

    [[nodiscard]] QVariant value(const StagedItemRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { PathRole, "path" }, { NameRole, "name" },
        { DetailRole, "detail" }, { SizeTextRole, "sizeText" }, { SectionRole, "section" },
        { KeepLabelRole, "keepLabel" }, { KeptRole, "kept" } };

Q_SIGNALS:
    void countChanged();
};

struct StagedItemRow {
    QByteArray key; // the path, exact bytes
    QString name;
    QString detail; // why it stays or frees nothing, else the note, else the path with "~"
    QString sizeText; // what moving it frees
    QString section; // the category's raw value, or "kept"
    QString keepLabel;
    bool kept = false;

    bool operator==(const StagedItemRow&) const = default;
};

} // namespace spacehound
