#pragma once

#include <QIdentityProxyModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/CompressModel.hpp"

namespace spacehound {

// The compress queue's rows as the page shows them: the compress model's items, one row each in queue
// order, with the row's detail line, its state as a choice, whether its source waits in the cleanup tray
// and whether it is the last row (which has no divider under it). It follows the compress model's list,
// so rows are inserted, replaced and removed in place; a change of the tray or of the last row refreshes
// those values only. Made by the compress page's presenter; main thread only.
class CompressQueueModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the compress page's presenter.")

public:
    enum class RowState { ready, estimating, compressing, done, failed };
    Q_ENUM(RowState)

    enum Role {
        PathRole = Qt::UserRole + 100, // the source's exact bytes
        NameRole,
        DetailRole,
        StateRole, // a RowState, as its number
        ProgressRole, // 0…1 while compressing
        OutputRole, // the copy's exact bytes when done
        MessageRole, // the failure's sentence
        OriginalStagedRole, // the source's own path is in the tray
        IsLastRole,
        ShortNoteRole, // a done video copy that holds less than its source says so; empty otherwise
    };

    explicit CompressQueueModel(QObject* parent = nullptr);

    // Follows `compress` and `tray` (either may be null).
    void follow(CompressModel* compress, CleanupTray* tray);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Tells the views that the detail lines and notes read differently (sizes in a new locale).
    void refreshSizes()
    {
        refreshRole(DetailRole);
        refreshRole(ShortNoteRole);
    }

    // The row's value of `roleName` ("path", "state" …); for tests.
    Q_INVOKABLE [[nodiscard]] QVariant valueAt(int row, const QString& roleName) const;

private:
    void refreshRole(int role);

    QPointer<CompressModel> m_compress;
    QPointer<CleanupTray> m_tray;
};

} // namespace spacehound
