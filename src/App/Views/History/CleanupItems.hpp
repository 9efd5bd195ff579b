#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "App/Views/History/HistoryLists.hpp"
#include "App/Views/History/HistoryPresenter.hpp"
#include "App/Views/Sheets/SheetLists.hpp"

namespace spacehound {

// What an expanded cleanup card lists: every moved item, in the order the cleanup moved them, with where
// it came from and whether it was put back, can still be, or has left the Trash; and every skipped item
// with its reason. It follows the presenter's cleanups, so a put back or a new count of the Trash shows at
// once. Made by the card while it is expanded; main thread only.
class CleanupItems : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        spacehound::HistoryPresenter* presenter READ presenter WRITE setPresenter NOTIFY presenterChanged)
    Q_PROPERTY(QString cleanupID READ cleanupID WRITE setCleanupID NOTIFY cleanupIDChanged)
    Q_PROPERTY(spacehound::MovedItemList* items READ items CONSTANT)
    Q_PROPERTY(spacehound::SkippedItemList* skipped READ skipped CONSTANT)

public:
    // Where a moved item is now.
    enum class Status {
        putBack, // restored, to its old place or beside it
        inTrash, // can be put back
        gone, // neither: it left the Trash some other way
    };
    Q_ENUM(Status)

    // What a right click on a moved item offers.
    enum class ItemMenu {
        none,
        restoredFile, // the file menu of where it came back
        trash, // "Show in Trash"
    };
    Q_ENUM(ItemMenu)

    explicit CleanupItems(QObject* parent = nullptr);

    [[nodiscard]] HistoryPresenter* presenter() const { return m_presenter; }
    void setPresenter(HistoryPresenter* presenter);
    [[nodiscard]] QString cleanupID() const { return m_cleanupID; }
    void setCleanupID(const QString& id);
    [[nodiscard]] MovedItemList* items() { return &m_items; }
    [[nodiscard]] SkippedItemList* skipped() { return &m_skipped; }

Q_SIGNALS:
    void presenterChanged();
    void cleanupIDChanged();

private:
    void refresh();

    QPointer<HistoryPresenter> m_presenter;
    QString m_cleanupID;
    MovedItemList m_items;
    SkippedItemList m_skipped;
};

} // namespace spacehound
