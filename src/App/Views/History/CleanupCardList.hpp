#pragma once

#include <QIdentityProxyModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <unordered_set>

#include "App/Models/ActivityModel.hpp"
#include "SpacehoundCore/UUID.hpp"

namespace spacehound {

// The cleanup cards of the history page: one row per cleanup of the activity model, in its order (newest
// first), with what the card's header shows. It follows the model's list row for row, so a cleanup that
// is put back keeps its card (and the card its state) and a new cleanup adds one at the top; when the
// count of what can still be put back moves, every row reads again. Which cards are expanded and which
// have an undo running is kept here, by cleanup, so a card scrolled out of view and back keeps them. Made
// by the history presenter; main thread only.
class CleanupCardList : public QIdentityProxyModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Apart from the activity model's own roles, which the cards do not read.
    enum Role {
        key = Qt::UserRole + 100, // the cleanup's id
        title,
        subtitle,
        symbol,
        fullyRestored,
        totalText,
        showsUndo,
        undoText,
        working,
        expanded,
        cutShort, // the program stopped while it moved the items (recorded at the next start)
        showsNotRestored, // the last put back was of this cleanup and some of it didn't come back
    };
    Q_ENUM(Role)

    explicit CleanupCardList(QObject* parent = nullptr);

    void setActivity(ActivityModel* activity);
    [[nodiscard]] int count() const { return rowCount(); }

    // The shown cleanup with this id.
    [[nodiscard]] std::optional<CleanupTransaction> transaction(const QString& id) const;

    void toggleExpanded(const QString& id);
    [[nodiscard]] bool isExpanded(const QString& id) const;
    void setWorking(const UUID& id, bool working);
    // Every card collapsed, as a page built anew shows them.
    void collapseAll();
    // Every row reads again (the locale or the Trash changed).
    void refreshAll();

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    [[nodiscard]] std::optional<int> rowOf(const UUID& id) const;
    void refreshRow(const UUID& id);

    QPointer<ActivityModel> m_activity;
    std::unordered_set<UUID> m_expanded;
    std::unordered_set<UUID> m_working;
};

} // namespace spacehound
