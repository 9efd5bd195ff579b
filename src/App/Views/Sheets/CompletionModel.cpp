/*
 * Presents one finished cleanup and can undo it. setApp() copies the transaction out of the flow's
 * completion, and the moved count, the total and the skipped rows come from that copy, whatever
 * the flow does afterwards. Undo progress, in contrast, is read live from the flow. undo() hands
 * the copy back to the flow, whose callback leads to undoEnded(): with no failures the completion
 * is dismissed, otherwise the failures are listed.
 */
#include "CompletionModel.hpp"

#include <QAccessible>

#include <algorithm>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/CountFormatter.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/ViewCore/CleanupTexts.hpp"

namespace spacehound {

CompletionModel::CompletionModel(QObject* parent)
    : QObject(parent)
{
}

void CompletionModel::setApp(AppModel* app)
{
    if (!takeApp(m_app, app, *this))
        return;
    // Reset first, so that an app without a completion leaves the model empty, with a count of 0
    // and no warning.
    m_transaction.reset();
    m_notRecorded = false;
    if (m_app->cleanupFlow()->completion()) {
        m_transaction = m_app->cleanupFlow()->completion()->transaction;
        m_notRecorded = m_app->cleanupFlow()->completion()->notRecorded;
        // The history's write ends after the sheet is up: a failure is told when it comes.
        connect(m_app->cleanupFlow(), &CleanupFlow::completionChanged, this, [this] {
            // The signal can also mean that the completion was dismissed or belongs to another
            // cleanup, so the ids are compared before its failure is taken as this one's.
            const bool notRecorded = m_app->cleanupFlow()->completion() && m_transaction
                && m_app->cleanupFlow()->completion()->transaction.id == m_transaction->id
                && m_app->cleanupFlow()->completion()->notRecorded;
            // Goes from false to true only, so dismissing the completion doesn't take the warning
            // back, and a repeated signal isn't passed on.
            if (notRecorded && !m_notRecorded) {
                m_notRecorded = true;
                Q_EMIT appChanged();
            }
        });
        connect(m_app->cleanupFlow(), &CleanupFlow::undoProgressChanged, this,
            &CompletionModel::undoProgressChanged);
    }
    m_skipped.setRows(
        m_transaction ? SkippedItemList::rowsOf(m_transaction->skipped) : std::vector<SkippedItemRow> {});
    Q_EMIT appChanged();
}

qint64 CompletionModel::movedCount() const
{
    return m_transaction ? static_cast<qint64>(m_transaction->items.size()) : 0;
}

QString CompletionModel::title() const
{
    return QString::fromStdString(CleanupTexts::completionTitle(movedCount()));
}

double CompletionModel::totalBytes() const
{
    // A double is QML's own number type; it holds whole byte counts exactly up to 2^53.
    return m_transaction ? static_cast<double>(m_transaction->totalBytes()) : 0;
}

QString CompletionModel::countLine() const
{
    return QString::fromStdString(
        CleanupTexts::completionCountLine(movedCount(), CountFormatter::grouped, !m_notRecorded));
}

QString CompletionModel::recordWarning() const
{
    return m_notRecorded ? QString::fromUtf8(CleanupTexts::notRecorded) : QString();
}

QString CompletionModel::undoProgressText() const
{
    return m_app ? QString::fromStdString(
               CleanupTexts::puttingBack(m_app->cleanupFlow()->undoDone(), m_app->cleanupFlow()->undoTotal()))
                 : QString();
}

double CompletionModel::undoProgressValue() const
{
    return m_app ? m_app->cleanupFlow()->undoDone() : 0;
}

double CompletionModel::undoProgressBound() const
{
    // At least 1, so the range is never empty: a total of 0 gives 0 of 1, a total of 12 gives 12.
    return std::max(m_app ? m_app->cleanupFlow()->undoTotal() : 0, 1);
}

QString CompletionModel::notRestoredTitle() const
{
    return m_notRestored.count() > 0 ? QString::fromStdString(
               CleanupTexts::notRestoredTitle(m_notRestored.count(), CountFormatter::grouped))
                                     : QString();
}

QString CompletionModel::skippedTitle() const
{
    return QString::fromStdString(CleanupTexts::skippedTitle(m_skipped.count(), CountFormatter::grouped));
}

bool CompletionModel::showsUndo() const
{
    return movedCount() > 0;
}

QString CompletionModel::announcement() const
{
    const std::uint64_t bytes = m_transaction ? m_transaction->totalBytes() : 0;
    return QString::fromStdString(CleanupTexts::announcement(ModelText::bytes(bytes).toStdString()));
}

void CompletionModel::undo()
{
    // The m_isUndoing check keeps a second press from starting the same restore again while the
    // first is running.
    if (!m_app || !m_transaction || m_isUndoing || movedCount() == 0)
        return;
    // Set before the call: if the flow answered at once, undoEnded() would clear the flag, and
    // setting it afterwards would leave it stuck.
    m_isUndoing = true;
    Q_EMIT isUndoingChanged();
    // The model may be gone when the outcome arrives; the QPointer is null by then and the outcome
    // is dropped.
    m_app->cleanupFlow()->undo(
        *m_transaction, [self = QPointer(this)](const ActivityModel::PutBackOutcome& outcome) {
            if (self)
                self->undoEnded(outcome.failures);
        });
}

void CompletionModel::undoEnded(const std::vector<RestoreFailure>& failures)
{
    m_isUndoing = false;
    Q_EMIT isUndoingChanged();
    if (failures.empty()) {
        done();
        return;
    }
    // The completion isn't dismissed on this path, so the items that couldn't be put back stay
    // available to show.
    m_notRestored.setRows(RestoreFailureList::rowsOf(failures));
    Q_EMIT notRestoredChanged();
}

void CompletionModel::announce(QObject* target) const
{
    // Qt 6.4 has no announcement of its own; an alert event of the item that carries the text is what
    // screen readers hear.
    if (!target || !QAccessible::isActive())
        return;
    // The event can live on the stack, because updateAccessibility() doesn't take ownership of it.
    QAccessibleEvent event(target, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void CompletionModel::done()
{
    if (m_app)
        m_app->cleanupFlow()->dismissCompletion();
}

} // namespace spacehound
