#include "ConfirmCleanupModel.hpp"

#include <algorithm>

#include "App/Models/CountFormatter.hpp"
#include "App/Models/ModelText.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

QString bytesText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

} // namespace

ConfirmCleanupModel::ConfirmCleanupModel(QObject* parent)
    : QObject(parent)
{
}

void ConfirmCleanupModel::setApp(AppModel* app)
{
    if (!rebindApp(m_app, app, m_appConnections))
        return;
    if (m_app) {
        m_appConnections.connect(
            m_app->tray(), &CleanupTray::itemsChanged, this, &ConfirmCleanupModel::trayItemsChanged);
        m_appConnections.connect(
            m_app, &AppModel::isCleaningChanged, this, &ConfirmCleanupModel::cleaningChanged);
        m_appConnections.connect(
            m_app, &AppModel::cleaningProgressChanged, this, &ConfirmCleanupModel::cleaningChanged);
        m_appConnections.connect(
            m_app, &AppModel::isFinishingChanged, this, &ConfirmCleanupModel::cleaningChanged);
        m_trayWasEmpty = m_app->tray()->count() == 0;
    }
    refresh();
    Q_EMIT appChanged();
    Q_EMIT cleaningChanged();
}

void ConfirmCleanupModel::trayItemsChanged()
{
    refresh();
    const bool empty = m_app->tray()->count() == 0;
    // Only a change to empty closes the sheet; during a move the tray empties under the completion.
    const bool becameEmpty = empty && !m_trayWasEmpty;
    m_trayWasEmpty = empty;
    if (becameEmpty && !m_app->isCleaning())
        m_app->dismissCompletion();
}

void ConfirmCleanupModel::refresh()
{
    std::vector<StagedItemRow> rows;
    QVariantMap info;
    if (m_app) {
        const std::string home = Paths::home();
        for (const CleanupTray::Section& section : m_app->tray()->sections()) {
            const QString category = QString::fromUtf8(rawValue(section.category));
            std::uint64_t total = 0;
            for (const StagedItem& item : section.items) {
                total += item.stats.allocatedSize;
                const QString name = ModelText::display(CleanupTexts::displayName(item.path));
                rows.push_back({ .key = ModelText::exactBytes(item.path),
                    .name = name,
                    .detail
                    = ModelText::display(item.note ? *item.note : Paths::abbreviatingHome(item.path, home)),
                    .sizeText = bytesText(item.stats.allocatedSize),
                    .section = category,
                    .keepLabel = "Keep " + name });
            }
            info.insert(category,
                QVariantMap { { "title", QString::fromUtf8(spacehound::title(section.category)) },
                    { "totalText", bytesText(total) } });
        }
    }
    m_items.setRows(std::move(rows));
    m_sectionInfo = info;
    Q_EMIT trayChanged();
    Q_EMIT cleaningChanged();
}

QString ConfirmCleanupModel::title() const
{
    return QString::fromStdString(
        CleanupTexts::reviewTitle(m_app ? m_app->tray()->count() : 0, CountFormatter::grouped));
}

QString ConfirmCleanupModel::totalText() const
{
    return bytesText(m_app ? m_app->tray()->totalBytes() : 0);
}

bool ConfirmCleanupModel::isCleaning() const
{
    return m_app && m_app->isCleaning();
}

bool ConfirmCleanupModel::canMove() const
{
    return m_app && !m_app->isCleaning() && m_app->tray()->count() > 0;
}

double ConfirmCleanupModel::progressValue() const
{
    return m_app ? m_app->cleaningDone() : 0;
}

double ConfirmCleanupModel::progressBound() const
{
    return std::max(m_app ? m_app->cleaningTotal() : 0, 1);
}

QString ConfirmCleanupModel::movingText() const
{
    if (!m_app)
        return QString::fromStdString(CleanupTexts::moving(0, 0, CountFormatter::grouped));
    const int done = m_app->cleaningDone();
    const int total = m_app->cleaningTotal();
    // A quit waits for the move: the sheet says why the program is still here.
    return QString::fromStdString(m_app->isFinishing()
            ? CleanupTexts::finishing(done, total)
            : CleanupTexts::moving(done, total, CountFormatter::grouped));
}

void ConfirmCleanupModel::keep(const QByteArray& path)
{
    if (m_app && !m_app->isCleaning())
        m_app->tray()->unstagePath(path);
}

void ConfirmCleanupModel::moveToTrash()
{
    if (m_app)
        m_app->performCleanup();
}

void ConfirmCleanupModel::cancel()
{
    if (m_app && !m_app->isCleaning())
        m_app->dismissCompletion();
}

} // namespace spacehound
