#include "CompletionModel.hpp"

#include <QAccessible>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "App/Views/AppBinding.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

CompletionModel::CompletionModel(QObject* parent)
    : QObject(parent)
    , m_skipped({ "path", "name", "reason" })
{
}

void CompletionModel::setApp(AppModel* app)
{
    if (!rebindApp(m_app, app, this))
        return;
    m_transaction.reset();
    if (m_app && m_app->completion())
        m_transaction = m_app->completion()->transaction;
    QList<QVariantMap> rows;
    if (m_transaction) {
        for (const SkippedItem& item : m_transaction->skipped) {
            rows.append(
                { { "key", ModelText::exactBytes(item.path) }, { "path", ModelText::exactBytes(item.path) },
                    { "name", ModelText::display(Paths::lastComponent(item.path)) },
                    { "reason", QString::fromStdString(item.reason.summary()) } });
        }
    }
    m_skipped.setRows(rows);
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
    return m_transaction ? static_cast<double>(m_transaction->totalBytes()) : 0;
}

QString CompletionModel::countLine() const
{
    return QString::fromStdString(CleanupTexts::completionCountLine(movedCount()));
}

QString CompletionModel::skippedTitle() const
{
    return QString::fromStdString(CleanupTexts::skippedTitle(m_skipped.count()));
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
    if (!m_app || !m_transaction || m_isUndoing || movedCount() == 0)
        return;
    m_isUndoing = true;
    Q_EMIT isUndoingChanged();
    m_app->undo(*m_transaction, [self = QPointer(this)](const std::vector<std::string>&) {
        if (!self)
            return;
        self->m_isUndoing = false;
        Q_EMIT self->isUndoingChanged();
        self->done();
    });
}

void CompletionModel::announce(QObject* target) const
{
    // Qt 6.4 has no announcement of its own; an alert event of the item that carries the text is what
    // screen readers hear.
    if (!target || !QAccessible::isActive())
        return;
    QAccessibleEvent event(target, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void CompletionModel::done()
{
    if (m_app)
        m_app->dismissCompletion();
}

} // namespace spacehound
