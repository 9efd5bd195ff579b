/*
 * Builds the review sheet's rows, section totals and texts from the tray and the cleanup plan, and
 * passes the sheet's actions on to the tray and the cleanup flow. setApp connects the signals and
 * fills the sheet once; after that each cleanupPlanChanged runs refresh, which copies the plan
 * into m_plan and rebuilds rows and sections from it. The title, the total and canMove read that
 * copy, while progress is read live from the flow. The actions touch no row: keep only changes the
 * tray, and the list follows at the next refresh.
 */
#include "ConfirmCleanupModel.hpp"

#include <algorithm>
#include <unordered_map>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/CountFormatter.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// The section of the items that stay.
constexpr const char* keptSection = "kept";

QString bytesText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

// What the row says under the item's name: why it frees nothing, else its note, else where it is.
std::string moveDetail(const StagedItem& item, FreedSpace::Share share, const std::string& home)
{
    // The share outranks the note: an item with a note whose bytes are counted at another name
    // shows the shared text, and its note stays hidden. Only a whole share gets past the switch.
    switch (share) {
    case FreedSpace::Share::anotherNameStays:
        return CleanupTexts::anotherNameStaysDetail;
    case FreedSpace::Share::countedAtAnotherName:
        return CleanupTexts::countedAtAnotherNameDetail;
    case FreedSpace::Share::whole:
        break;
    }
    return item.note ? *item.note : Paths::abbreviatingHome(item.path, home);
}

StagedItemRow rowOf(const StagedItem& item, const QString& section, std::uint64_t bytes, std::string detail)
{
    const QString name = ModelText::display(CleanupTexts::displayName(item.path));
    // The key holds the path as exact bytes, the form in which keep() and indexOf() take it; the
    // name is for display only.
    return { .key = ModelText::exactBytes(item.path),
        .name = name,
        .detail = ModelText::display(detail),
        .sizeText = bytesText(bytes),
        .section = section,
        .keepLabel = "Keep " + name,
        .kept = false };
}

} // namespace

ConfirmCleanupModel::ConfirmCleanupModel(QObject* parent)
    : QObject(parent)
{
}

void ConfirmCleanupModel::setApp(AppModel* app)
{
    if (!takeApp(m_app, app, *this))
        return;
    // A tray change only decides whether the sheet closes. The rows wait for the plan's own
    // signal, so they are built from a plan and not from the tray alone.
    connect(m_app->tray(), &CleanupTray::itemsChanged, this, &ConfirmCleanupModel::trayItemsChanged);
    connect(m_app->cleanupFlow(), &CleanupFlow::cleanupPlanChanged, this, &ConfirmCleanupModel::refresh);
    connect(
        m_app->cleanupFlow(), &CleanupFlow::isCleaningChanged, this, &ConfirmCleanupModel::cleaningChanged);
    connect(m_app->cleanupFlow(), &CleanupFlow::cleaningProgressChanged, this,
        &ConfirmCleanupModel::cleaningChanged);
    connect(
        m_app->cleanupFlow(), &CleanupFlow::isFinishingChanged, this, &ConfirmCleanupModel::cleaningChanged);
    // A sheet opened over an empty tray starts with true here, so a later signal that still finds
    // the tray empty does not count as becoming empty.
    m_trayWasEmpty = m_app->tray()->count() == 0;
    refresh();
    Q_EMIT appChanged();
    Q_EMIT cleaningChanged();
}

void ConfirmCleanupModel::trayItemsChanged()
{
    const bool empty = m_app->tray()->count() == 0;
    // Only a change to empty closes the sheet; during a move the tray empties under the completion.
    const bool becameEmpty = empty && !m_trayWasEmpty;
    // Stored during a move too: when the move takes the count from 1 to 0, a later signal at 0
    // finds true here and leaves the sheet open.
    m_trayWasEmpty = empty;
    if (becameEmpty && !m_app->cleanupFlow()->isCleaning())
        m_app->cleanupFlow()->dismissCompletion();
}

void ConfirmCleanupModel::refresh()
{
    std::vector<StagedItemRow> rows;
    QVariantMap info;
    m_plan = {};
    if (m_app) {
        m_plan = m_app->cleanupFlow()->cleanupPlan();
        const std::string home = Paths::home();
        // The pointers lead into m_plan.moves, so m_plan must not change while this map is in use.
        std::unordered_map<std::string, const CleanupPlan::Move*> moves;
        for (const CleanupPlan::Move& move : m_plan.moves)
            moves.emplace(move.item.path, &move);
        for (const CleanupTray::Section& section : m_app->tray()->sections()) {
            const QString category = QString::fromUtf8(rawValue(section.category));
            std::uint64_t total = 0;
            bool any = false;
            for (const StagedItem& item : section.items) {
                const auto move = moves.find(item.path);
                // A staged item without a move gets no row here; if the plan keeps it, the last
                // loop lists it.
                if (move == moves.end())
                    continue;
                const FreedSpace::ItemShare& freed = move->second->freed;
                // The total adds what the plan says each move frees, not the items' sizes: shares
                // of 300 and 0 bytes give 300.
                total += freed.bytes;
                any = true;
                rows.push_back(rowOf(item, category, freed.bytes, moveDetail(item, freed.share, home)));
            }
            // The flag, not the total, decides whether the section has an entry, so a section
            // whose moves all free 0 bytes keeps its title.
            if (any)
                info.insert(category,
                    QVariantMap { { "title", QString::fromUtf8(spacehound::title(section.category)) },
                        { "totalText", bytesText(total) } });
        }
        // What stays is listed last, where it is and with its size, counted in no total; the section's title
        // says why it stays.
        for (const StagedItem& item : m_plan.kept) {
            StagedItemRow row = rowOf(item, QString::fromLatin1(keptSection), item.stats.allocatedSize,
                Paths::abbreviatingHome(item.path, home));
            row.kept = true;
            rows.push_back(std::move(row));
        }
        if (!m_plan.kept.empty())
            info.insert(QString::fromLatin1(keptSection),
                QVariantMap {
                    { "title", QString::fromUtf8(CleanupTexts::keptSectionTitle) }, { "totalText", "" } });
    }
    m_items.setRows(std::move(rows));
    m_sectionInfo = info;
    Q_EMIT trayChanged();
    // canMove depends on the new plan but notifies through cleaningChanged, so a new plan has to
    // emit this as well.
    Q_EMIT cleaningChanged();
}

QString ConfirmCleanupModel::title() const
{
    // Counts the moves alone: with three moves and two kept items the title says three.
    return QString::fromStdString(
        CleanupTexts::reviewTitle(static_cast<std::int64_t>(m_plan.moves.size()), CountFormatter::grouped));
}

QString ConfirmCleanupModel::totalText() const
{
    return bytesText(m_plan.freedBytes());
}

bool ConfirmCleanupModel::isCleaning() const
{
    return m_app && m_app->cleanupFlow()->isCleaning();
}

bool ConfirmCleanupModel::canMove() const
{
    return m_app && !m_app->cleanupFlow()->isCleaning() && !m_plan.moves.empty();
}

double ConfirmCleanupModel::progressValue() const
{
    return m_app ? m_app->cleanupFlow()->cleaningDone() : 0;
}

double ConfirmCleanupModel::progressBound() const
{
    return std::max(m_app ? m_app->cleanupFlow()->cleaningTotal() : 0, 1);
}

QString ConfirmCleanupModel::movingText() const
{
    if (!m_app)
        return QString::fromStdString(CleanupTexts::moving(0, 0, CountFormatter::grouped));
    const int done = m_app->cleanupFlow()->cleaningDone();
    const int total = m_app->cleanupFlow()->cleaningTotal();
    // A quit waits for the move: the sheet says why the program is still here.
    return QString::fromStdString(m_app->cleanupFlow()->isFinishing()
            ? CleanupTexts::finishing(done, total)
            : CleanupTexts::moving(done, total, CountFormatter::grouped));
}

void ConfirmCleanupModel::keep(const QByteArray& path)
{
    // Ignored during a move, so the tray does not lose an item by this button while the flow
    // works.
    if (m_app && !m_app->cleanupFlow()->isCleaning())
        m_app->tray()->unstagePath(path);
}

void ConfirmCleanupModel::moveToTrash()
{
    if (m_app)
        m_app->cleanupFlow()->performCleanup();
}

void ConfirmCleanupModel::cancel()
{
    if (m_app && !m_app->cleanupFlow()->isCleaning())
        m_app->cleanupFlow()->dismissCompletion();
}

} // namespace spacehound
