#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Sheets/SheetLists.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "TrashService/RestoreFailure.hpp"

namespace spacehound {

// What the completion sheet shows and does for the cleanup the app model just finished: how much went to
// the Trash, how many items, every skipped item with its reason, whether the history could keep the
// cleanup, and "Undo" for the whole run with its progress. It takes the run when it is given the app model
// and keeps it while it is shown. An undo it started closes the sheet when everything came back; when
// something did not, the sheet stays and lists what did not come back and why. An undo runs to its end
// even when the sheet was closed first. Made by the sheet; main thread only.
class CompletionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(spacehound::SkippedItemList* skipped READ skipped CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY appChanged)
    Q_PROPERTY(double totalBytes READ totalBytes NOTIFY appChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY appChanged)
    Q_PROPERTY(QString skippedTitle READ skippedTitle NOTIFY appChanged)
    Q_PROPERTY(bool showsUndo READ showsUndo NOTIFY appChanged)
    Q_PROPERTY(bool isUndoing READ isUndoing NOTIFY isUndoingChanged)
    Q_PROPERTY(QString announcement READ announcement NOTIFY appChanged)
    Q_PROPERTY(QString recordWarning READ recordWarning NOTIFY appChanged)
    Q_PROPERTY(QString undoProgressText READ undoProgressText NOTIFY undoProgressChanged)
    Q_PROPERTY(double undoProgressValue READ undoProgressValue NOTIFY undoProgressChanged)
    Q_PROPERTY(double undoProgressBound READ undoProgressBound NOTIFY undoProgressChanged)
    Q_PROPERTY(spacehound::RestoreFailureList* notRestored READ notRestored CONSTANT)
    Q_PROPERTY(QString notRestoredTitle READ notRestoredTitle NOTIFY notRestoredChanged)

public:
    explicit CompletionModel(QObject* parent = nullptr);

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] SkippedItemList* skipped() { return &m_skipped; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] double totalBytes() const;
    [[nodiscard]] QString countLine() const;
    [[nodiscard]] QString skippedTitle() const;
    // Something moved.
    [[nodiscard]] bool showsUndo() const;
    [[nodiscard]] bool isUndoing() const { return m_isUndoing; }
    [[nodiscard]] QString announcement() const;
    // Empty unless the history could not keep the cleanup.
    [[nodiscard]] QString recordWarning() const;
    [[nodiscard]] QString undoProgressText() const;
    [[nodiscard]] double undoProgressValue() const;
    // Never below 1, so the bar never divides by zero.
    [[nodiscard]] double undoProgressBound() const;
    [[nodiscard]] RestoreFailureList* notRestored() { return &m_notRestored; }
    // Empty while everything came back.
    [[nodiscard]] QString notRestoredTitle() const;

    // Puts the whole run back, then closes the sheet unless something did not come back; nothing while
    // an undo runs or when nothing moved.
    Q_INVOKABLE void undo();
    // "Done" (Return): closes the sheet; an undo keeps running.
    Q_INVOKABLE void done();
    // Tells assistive technology the announcement, as an alert of `target` (the item that carries it).
    Q_INVOKABLE void announce(QObject* target) const;

Q_SIGNALS:
    void appChanged();
    void isUndoingChanged();
    void undoProgressChanged();
    void notRestoredChanged();

private:
    [[nodiscard]] qint64 movedCount() const;
    void undoEnded(const std::vector<RestoreFailure>& failures);

    QPointer<AppModel> m_app;
    std::optional<CleanupTransaction> m_transaction;
    bool m_notRecorded = false;
    SkippedItemList m_skipped;
    RestoreFailureList m_notRestored;
    bool m_isUndoing = false;
};

} // namespace spacehound
