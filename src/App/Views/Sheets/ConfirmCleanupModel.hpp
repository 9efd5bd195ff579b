#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Models/CleanupPlan.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Sheets/SheetLists.hpp"

namespace spacehound {

// What the review sheet shows and does, from the app model's cleanup plan, so that it promises what the
// move does: the items that move grouped by category (as rows of one list whose "section" is the category,
// with each section's title and total in `sectionInfo`), each at what its move frees, then the items that
// stay (section "kept") so that one copy of each duplicate does; the title's count and the total of what
// moves; the progress of the move, and the sheet's actions. It closes the sheet when the tray becomes empty
// while nothing moves, and keeps it open during a move. Made by the sheet with the app model; main thread
// only.
class ConfirmCleanupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(spacehound::StagedItemList* items READ items CONSTANT)
    // Category raw value to {title, totalText}.
    Q_PROPERTY(QVariantMap sectionInfo READ sectionInfo NOTIFY trayChanged)
    Q_PROPERTY(QString title READ title NOTIFY trayChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY trayChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool canMove READ canMove NOTIFY cleaningChanged)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY cleaningChanged)
    Q_PROPERTY(double progressBound READ progressBound NOTIFY cleaningChanged)
    Q_PROPERTY(QString movingText READ movingText NOTIFY cleaningChanged)

public:
    explicit ConfirmCleanupModel(QObject* parent = nullptr);

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] StagedItemList* items() { return &m_items; }
    [[nodiscard]] QVariantMap sectionInfo() const { return m_sectionInfo; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString totalText() const;
    [[nodiscard]] bool isCleaning() const;
    // Not moving, and something would move.
    [[nodiscard]] bool canMove() const;
    [[nodiscard]] double progressValue() const;
    // Never below 1, so the bar never divides by zero.
    [[nodiscard]] double progressBound() const;
    [[nodiscard]] QString movingText() const;

    // A row's "Keep" button: the item leaves the tray.
    Q_INVOKABLE void keep(const QByteArray& path);
    // "Move to Trash" (Return): nothing while a move runs or with an empty tray.
    Q_INVOKABLE void moveToTrash();
    // "Cancel" (Escape): closes the sheet, except while a move runs.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void appChanged();
    void trayChanged();
    void cleaningChanged();

private:
    void refresh();
    void trayItemsChanged();

    QPointer<AppModel> m_app;
    StagedItemList m_items;
    QVariantMap m_sectionInfo;
    CleanupPlan m_plan; // as last shown
    bool m_trayWasEmpty = false;
};

} // namespace spacehound
