/*
 * Fills the history page's lists from the activity, lasting-space and scan models and passes the
 * page's actions back to them. Once an app model is set, signals from those models run the refresh
 * methods; each rebuilds its rows in full, hands them to a list that lives as long as the
 * presenter, and then signals the properties derived from them. Picked snapshots are the page's
 * own state: their ids are in m_picks, mirrored as a flag in the snapshot rows, and setPicks keeps
 * the two in step.
 */
#include "HistoryPresenter.hpp"

#include <QLocale>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/CountFormatter.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "App/ViewCore/HistoryTexts.hpp"
#include "App/ViewCore/MapText.hpp"
#include "Platform/LocaleDates.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// The space-that-lasts card lists this many rules at most.
constexpr std::size_t lastingRowLimit = 10;

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The default locale's name, such as "en_US", read anew at each call.
std::string locale()
{
    return QLocale().name().toStdString();
}

LastingRuleRow lastingRow(const LastingSpace::Summary& summary)
{
    // A summary may have no rule id, and a rule id may have no title; either way the row is titled
    // with its category instead.
    const std::optional<std::string> ruleTitle
        = summary.ruleID ? LastingSpaceModel::ruleTitle(*summary.ruleID) : std::nullopt;
    const std::uint64_t stayed = summary.stayedFree();
    return {
        .key = QByteArray::fromStdString(summary.id),
        .title = text(ruleTitle.value_or(std::string(title(summary.category)))),
        .category = text(std::string(rawValue(summary.category))),
        .verdict = text(HistoryTexts::lastingVerdict(summary.freed, summary.cameBack)),
        .verdictIsWarning = HistoryTexts::isMostlyBack(summary.freed, summary.cameBack),
        .stayedShare = HistoryTexts::stayedShare(stayed, summary.cameBack),
        .hasStayed = stayed > 0,
        .hasCameBack = summary.cameBack > 0,
        .figures = text(HistoryTexts::lastingFigures(ModelText::bytes(summary.freed).toStdString(),
            summary.cameBack, ModelText::bytes(summary.cameBack).toStdString(), summary.latestDay)),
    };
}

// Keeps the order of the changes given. The key holds the path's exact bytes, while name and path
// are made for display, so a folder is to be identified by its key and not by the text shown.
std::vector<FolderChangeRow> changeRows(const std::vector<FolderChange>& changes, const std::string& home)
{
    std::vector<FolderChangeRow> rows;
    rows.reserve(changes.size());
    for (const FolderChange& change : changes) {
        rows.push_back({ .key = ModelText::exactBytes(change.path),
            .name = ModelText::display(change.name()),
            .path = change.path.empty() ? QString()
                                        : ModelText::display(Paths::abbreviatingHome(change.path, home)),
            .deltaText = ModelText::byteDelta(change.delta()) });
    }
    return rows;
}

// The row's key was made from the same id string that m_picks holds, so comparing the plain
// strings is enough.
bool isPicked(const std::vector<std::string>& picks, const QByteArray& id)
{
    return std::ranges::find(picks, id.toStdString()) != picks.end();
}

} // namespace

HistoryPresenter::HistoryPresenter(QObject* parent)
    : QObject(parent)
    , m_tabs({ { "cleanups", QStringLiteral("Cleanups"), QStringLiteral("clock.arrow.circlepath") },
                 { "snapshots", QStringLiteral("Snapshots"), QStringLiteral("camera.metering.matrix") } },
          this)
{
    // The cards belong to the presenter, so they are connected once here, before there is an app
    // model. Their count also drives lastingChanged, because showsLasting is false without
    // cleanups.
    connect(&m_cards, &CleanupCardList::countChanged, this, &HistoryPresenter::cleanupsChanged);
    connect(&m_cards, &CleanupCardList::countChanged, this, &HistoryPresenter::lastingChanged);
    connect(&m_cards, &QAbstractItemModel::dataChanged, this, &HistoryPresenter::cleanupsChanged);
}

HistoryPresenter::~HistoryPresenter() = default;

void HistoryPresenter::setApp(AppModel* app)
{
    // When takeApp returns true, the lines below use m_app unchecked, so it must be set by then.
    if (!takeApp(m_app, app, *this))
        return;
    m_cards.setActivity(m_app->activity());
    // Connected before the first refresh, so that no change after that refresh goes unnoticed.
    connectModels();
    refreshNotRestored();
    refreshLasting();
    // Also fills the growth chart, as refreshSnapshots ends with refreshGrowth.
    refreshSnapshots();
    refreshComparison();
    Q_EMIT appChanged();
    // The error text and canSaveSnapshot are read straight from the models, so no refresh above
    // has announced them.
    Q_EMIT errorChanged();
    Q_EMIT scanChanged();
}

void HistoryPresenter::connectModels()
{
    ActivityModel* activity = m_app->activity();
    connect(activity, &ActivityModel::lastErrorChanged, this, &HistoryPresenter::errorChanged);
    connect(activity, &ActivityModel::comparisonChanged, this, &HistoryPresenter::refreshComparison);
    connect(
        activity, &ActivityModel::lastRestoreFailuresChanged, this, &HistoryPresenter::refreshNotRestored);
    QAbstractItemModel* snapshots = activity->snapshotList();
    connect(snapshots, &QAbstractItemModel::modelReset, this, &HistoryPresenter::refreshSnapshots);
    // These two signals share one signature and fit one loop; modelReset and dataChanged have
    // others and are connected on their own.
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(snapshots, signal, this, &HistoryPresenter::refreshSnapshots);
    connect(snapshots, &QAbstractItemModel::dataChanged, this, &HistoryPresenter::refreshSnapshots);
    LastingSpaceModel* lasting = m_app->lasting();
    // Records decide whether the card shows, summaries make its rows and totals its figures. One
    // refresh serves all three, since lastingChanged notifies every property of the card.
    for (const auto signal : { &LastingSpaceModel::recordsChanged, &LastingSpaceModel::summariesChanged,
             &LastingSpaceModel::totalsChanged })
        connect(lasting, signal, this, &HistoryPresenter::refreshLasting);
    ScanModel* scan = m_app->scan();
    // The chart follows the folder of the current tree, so another tree can mean another history.
    connect(scan, &ScanModel::treeChanged, this, &HistoryPresenter::refreshGrowth);
    // A snapshot of the whole disk is titled with the startup disk's name, which a relabel changes.
    connect(m_app, &AppModel::startupDiskChanged, this, [this] {
        refreshSnapshots();
        refreshGrowth();
        refreshComparison();
    });
    for (const auto signal : { &ScanModel::treeChanged, &ScanModel::phaseChanged })
        connect(scan, signal, this, &HistoryPresenter::scanChanged);
}

void HistoryPresenter::setTab(Tab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    // Cleared before tabChanged, so that whoever reacts to the new tab finds nothing picked.
    setPicks({});
    Q_EMIT tabChanged();
}

QString HistoryPresenter::subtitle() const
{
    return m_tab == Tab::cleanups
        ? QStringLiteral(
            "Everything Spacehound moved to the Trash. Put any of it back while it's still in the Trash.")
        : QStringLiteral("Save a snapshot of a scan, then compare later to see what grew.");
}

QString HistoryPresenter::errorText() const
{
    return m_app ? m_app->activity()->lastErrorText() : QString();
}

void HistoryPresenter::showPage()
{
    setTab(Tab::cleanups);
    // setTab returns early when the cleanups tab is already open, so the picks are cleared here as
    // well. If it did switch, this call finds nothing to change.
    setPicks({});
    m_cards.collapseAll();
    if (m_app)
        m_app->activity()->recountRestorable();
}

void HistoryPresenter::dismissError()
{
    if (m_app)
        m_app->activity()->dismissError();
}

// The card is toggled first and then asked whether it is open, so opening one recounts and closing
// one does not.
void HistoryPresenter::toggleExpanded(const QString& cleanupID)
{
    m_cards.toggleExpanded(cleanupID);
    // An opened card lists each item's place in the Trash: count them again, as it is shown.
    if (m_app && m_cards.isExpanded(cleanupID))
        m_app->activity()->recountRestorable();
}

void HistoryPresenter::undo(const QString& cleanupID)
{
    const std::optional<CleanupTransaction> cleanup = m_cards.transaction(cleanupID);
    if (!m_app || !cleanup)
        return;
    // Set before the undo starts, so that a callback that came at once would still clear it last.
    m_cards.setWorking(cleanup->id, true);
    // The callback holds its own copy of the id, since `cleanup` ends with this method, and a
    // QPointer, in case the presenter is gone by the time it runs. It ignores its arguments: the
    // card stops working whatever the outcome.
    m_app->cleanupFlow()->undo(*cleanup, [self = QPointer(this), id = cleanup->id](auto&&...) {
        if (self)
            self->m_cards.setWorking(id, false);
    });
}

void HistoryPresenter::putBack(const QString& cleanupID, const QString& itemID)
{
    if (m_app)
        m_app->cleanupFlow()->undoCleanupItem(cleanupID, itemID);
}

QString HistoryPresenter::notRestoredTitle() const
{
    return m_notRestored.count() > 0
        ? text(CleanupTexts::notRestoredTitle(m_notRestored.count(), CountFormatter::grouped))
        : QString();
}

void HistoryPresenter::refreshNotRestored()
{
    m_notRestored.setRows(m_app ? RestoreFailureList::rowsOf(m_app->activity()->lastRestoreFailures())
                                : std::vector<RestoreFailureRow> {});
    // Sent after the rows are set, because notRestoredTitle counts them.
    Q_EMIT notRestoredChanged();
}

// Space that lasts.

bool HistoryPresenter::showsLasting() const
{
    // Records alone are enough besides a cleanup; if none of their summaries is measured yet, the
    // card shows while lastingMeasured is false.
    return m_app && hasCleanups() && !m_app->lasting()->records().empty();
}

QString HistoryPresenter::freedText() const
{
    return m_app ? ModelText::bytes(m_app->lasting()->totals().freed) : QString();
}

QString HistoryPresenter::cameBackText() const
{
    return m_app ? ModelText::bytes(m_app->lasting()->totals().cameBack) : QString();
}

QString HistoryPresenter::stayedText() const
{
    return m_app ? ModelText::bytes(m_app->lasting()->totals().stayedFree()) : QString();
}

QString HistoryPresenter::waitingText() const
{
    const std::uint64_t waiting = m_app ? m_app->lasting()->totals().waitingBytes : 0;
    return waiting == 0 ? QString()
                        : text(HistoryTexts::lastingWaiting(ModelText::bytes(waiting).toStdString()));
}

// Unlike waitingText, this gives a sentence even when nothing is waiting, with the size of zero
// bytes in it.
QString HistoryPresenter::firstCheckText() const
{
    const std::uint64_t waiting = m_app ? m_app->lasting()->totals().waitingBytes : 0;
    return text(HistoryTexts::lastingFirstCheck(ModelText::bytes(waiting).toStdString()));
}

void HistoryPresenter::refreshLasting()
{
    std::vector<LastingRuleRow> rows;
    if (m_app) {
        for (const LastingSpace::Summary& summary : m_app->lasting()->summaries()) {
            // Skipped before the limit is counted, so unmeasured summaries take no place. Of 14
            // summaries whose first 3 are unmeasured, the card lists the 4th to the 13th.
            if (summary.measuredItems <= 0)
                continue;
            rows.push_back(lastingRow(summary));
            if (static_cast<std::size_t>(rows.size()) == lastingRowLimit)
                break;
        }
    }
    m_lastingRows.setRows(std::move(rows));
    Q_EMIT lastingChanged();
}

// Snapshots.

bool HistoryPresenter::canSaveSnapshot() const
{
    // A tree alone is not enough: while a scan is running, saving stays off even if there is one.
    return m_app && m_app->scan()->tree() && m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning;
}

QString HistoryPresenter::dateText(Date date) const
{
    return text(LocaleDates::abbreviatedWithTime(date, locale()));
}

// Rebuilds the rows from the model, carrying each pick over by id, then drops the picks whose
// snapshot is gone.
void HistoryPresenter::refreshSnapshots()
{
    std::vector<SavedSnapshotRow> rows;
    std::vector<std::string> stillListed;
    if (m_app) {
        const std::string grouping = QLocale().groupSeparator().toStdString();
        for (const SnapshotSummary& summary : m_app->activity()->snapshots()) {
            const std::string id = summary.id.uuidString();
            const bool picked = std::ranges::find(m_picks, id) != m_picks.end();
            // A snapshot without a label goes by the name of its root.
            rows.push_back({ .key = QByteArray::fromStdString(id),
                .name
                = ModelText::display(summary.label.value_or(summary.rootName(m_app->startupDiskName()))),
                .detail = text(HistoryTexts::snapshotDetail(dateText(summary.date).toStdString(),
                    MapText::groupedInteger(summary.fileCount, grouping))),
                .sizeText = ModelText::bytes(summary.totalAllocated),
                .picked = picked });
            if (picked)
                stillListed.push_back(id);
        }
    }
    // The new rows go in before the picks are pruned, because setPicks works on the rows the list
    // holds.
    m_snapshots.setRows(std::move(rows));
    Q_EMIT snapshotsChanged();
    // A forgotten snapshot is no longer picked.
    if (stillListed.size() != m_picks.size()) {
        // Comparing sizes is enough, as stillListed holds only picked ids. With A and B picked and
        // B forgotten, it holds just A, 1 differs from 2, and the picks become A. Filtering
        // m_picks keeps their own order, where stillListed has the list's.
        std::vector<std::string> picks;
        std::ranges::copy_if(m_picks, std::back_inserter(picks),
            [&](const std::string& id) { return std::ranges::find(stillListed, id) != stillListed.end(); });
        setPicks(std::move(picks));
    }
    refreshGrowth();
}

// The one place where m_picks changes. It marks the rows again and signals, or does nothing if the
// picks are equal, order included.
void HistoryPresenter::setPicks(std::vector<std::string> picks)
{
    if (picks == m_picks)
        return;
    m_picks = std::move(picks);
    // A copy, since the list takes its rows as a whole; only the picked flags differ from what it
    // holds.
    std::vector<SavedSnapshotRow> rows = m_snapshots.rows();
    for (SavedSnapshotRow& row : rows)
        row.picked = isPicked(m_picks, row.key);
    m_snapshots.setRows(std::move(rows));
    Q_EMIT picksChanged();
}

QString HistoryPresenter::pickHint() const
{
    return text(HistoryTexts::pickHint(m_picks.size()));
}

void HistoryPresenter::togglePick(const QString& snapshotID)
{
    // Which picks remain after a click is settled by HistoryTexts::togglePick; here the result is
    // only applied.
    setPicks(HistoryTexts::togglePick(m_picks, snapshotID.toStdString()));
}

void HistoryPresenter::compare()
{
    if (!m_app || m_picks.size() != 2)
        return;
    // In the list's order, as the rows show them; the model puts the older one first.
    std::vector<QString> picked;
    // Walking the list puts the ids in its order: with B picked before A, and A listed above B,
    // the call gets A and then B.
    for (const SnapshotSummary& summary : m_app->activity()->snapshots()) {
        const std::string id = summary.id.uuidString();
        if (std::ranges::find(m_picks, id) != m_picks.end())
            picked.push_back(text(id));
    }
    // A picked id that the model no longer lists leaves fewer than two, and then nothing is
    // compared.
    if (picked.size() == 2)
        m_app->activity()->compareSnapshots(picked[0], picked[1]);
}

void HistoryPresenter::saveSnapshot()
{
    // This check also covers a missing app model or tree, which the call below relies on.
    if (canSaveSnapshot())
        m_app->activity()->saveSnapshot(m_app->scan()->tree());
}

void HistoryPresenter::forget(const QString& snapshotID)
{
    // Unpicked before the model forgets it, so the list never shows a pick for a snapshot on its
    // way out. For one that was not picked, setPicks changes nothing.
    std::vector<std::string> picks = m_picks;
    std::erase(picks, snapshotID.toStdString());
    setPicks(std::move(picks));
    if (m_app)
        m_app->activity()->forgetSnapshot(snapshotID);
}

void HistoryPresenter::refreshGrowth()
{
    // The conditional makes a temporary, which the reference keeps alive to the end of the method.
    const auto& tree = m_app ? m_app->scan()->tree() : nullptr;
    // Without a tree there is no folder to follow, and the empty history clears both chart and
    // title.
    const std::vector<SnapshotSummary> history
        = tree ? m_app->activity()->snapshotHistory(tree->rootPath()) : std::vector<SnapshotSummary> {};
    m_growth.setHistory(history);
    // Worked out even when the points are the same and setHistory changes nothing, because a
    // renamed startup disk alters only the title.
    m_growthTitle = history.empty()
        ? QString()
        : ModelText::display(HistoryTexts::growthTitle(history.front().rootName(m_app->startupDiskName())));
    Q_EMIT growthChanged();
}

// The comparison.

bool HistoryPresenter::hasComparison() const
{
    return m_app && m_app->activity()->comparison().has_value();
}

QString HistoryPresenter::comparisonDates() const
{
    // Guards both m_app and the optional, which are used unchecked below.
    if (!hasComparison())
        return {};
    const SnapshotComparison& comparison = *m_app->activity()->comparison();
    return text(HistoryTexts::comparisonDates(LocaleDates::abbreviated(comparison.older.date, locale()),
        LocaleDates::abbreviated(comparison.newer.date, locale())));
}

QString HistoryPresenter::comparisonChange() const
{
    if (!hasComparison())
        return {};
    const SnapshotComparison& comparison = *m_app->activity()->comparison();
    return ModelText::display(HistoryTexts::changedBy(comparison.newer.rootName(m_app->startupDiskName()),
        ModelText::byteDelta(comparison.totalDelta()).toStdString()));
}

bool HistoryPresenter::comparisonGrew() const
{
    // No change in total counts as not grown.
    return hasComparison() && m_app->activity()->comparison()->totalDelta() > 0;
}

void HistoryPresenter::refreshComparison()
{
    // The reference keeps the conditional's temporary alive, so both columns are made from the
    // same comparison. With none, both lists are emptied.
    const std::optional<SnapshotComparison>& comparison
        = m_app ? m_app->activity()->comparison() : std::optional<SnapshotComparison> {};
    const std::string home = Paths::home();
    m_grew.setRows(comparison ? changeRows(HistoryTexts::grewColumn(*comparison), home)
                              : std::vector<FolderChangeRow> {});
    m_shrank.setRows(comparison ? changeRows(HistoryTexts::shrankColumn(*comparison), home)
                                : std::vector<FolderChangeRow> {});
    Q_EMIT comparisonChanged();
}

void HistoryPresenter::closeComparison()
{
    // The columns are not touched here; refreshComparison updates them when the model signals
    // comparisonChanged.
    if (m_app)
        m_app->activity()->closeComparison();
}

} // namespace spacehound
