/*
 * Turns the app model's state into the ready-made texts, numbers and rows the overview page binds
 * to. Signals from the scan, cleanup, tray, lasting-space and activity models lead to one of the
 * refresh methods, which recompute the members that the getters return. refresh() rebuilds
 * everything, while progress and history changes redo only their own part. The app is held in a
 * QPointer that turns null when the app model is destroyed, so the methods test it and fall back
 * to empty figures or do nothing.
 */
#include "OverviewPresenter.hpp"

#include <QDateTime>
#include <QLocale>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/ViewCore/DiskBreakdown.hpp"
#include "App/ViewCore/HistoryTexts.hpp"
#include "App/ViewCore/OverviewTexts.hpp"
#include "App/ViewCore/RelativeDate.hpp"
#include "App/Views/AppBinding.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Groups digits as the default locale does: 12345 becomes "12,345" in US English.
QString grouped(std::int64_t count)
{
    return QLocale().toString(static_cast<qlonglong>(count));
}

std::pair<QString, QString> figureOf(const OverviewTexts::Figure& figure)
{
    return { text(figure.value), text(figure.detail) };
}

// Treats a whole of 0 as 1, so an empty tree gives 0 instead of dividing by zero: 30 of 120 gives
// 0.25, 0 of 0 gives 0.
double fraction(std::uint64_t part, std::uint64_t whole)
{
    return static_cast<double>(part) / static_cast<double>(std::max<std::uint64_t>(whole, 1));
}

} // namespace

OverviewPresenter::OverviewPresenter(QObject* parent)
    : QObject(parent)
{
    // No app is set yet, so this fills in the texts of the empty page.
    refresh();
}

void OverviewPresenter::setApp(AppModel* app)
{
    // The lines below use m_app unchecked, so they count on an app being in place whenever takeApp
    // returns true. On false nothing is connected or announced.
    if (!takeApp(m_app, app, *this))
        return;
    ScanModel* scan = m_app->scan();
    // These signals share one signature, so a single loop over member pointers can connect them
    // all.
    for (const auto signal : { &ScanModel::phaseChanged, &ScanModel::treeChanged, &ScanModel::targetChanged,
             &ScanModel::volumeChanged, &ScanModel::overlayChanged })
        connect(scan, signal, this, &OverviewPresenter::refreshWithDisk);
    // Progress updates redo only the progress card, not the whole page.
    connect(scan, &ScanModel::progressChanged, this, &OverviewPresenter::refreshProgress);
    connect(m_app->cleanup(), &CleanupModel::analysisChanged, this, &OverviewPresenter::refreshWithDisk);
    connect(m_app->cleanup(), &CleanupModel::isAnalyzingChanged, this, &OverviewPresenter::refreshWithDisk);
    connect(m_app->tray(), &CleanupTray::itemsChanged, this, &OverviewPresenter::refreshWithDisk);
    connect(m_app->lasting(), &LastingSpaceModel::totalsChanged, this, &OverviewPresenter::refreshWithDisk);
    // Goes to refresh, not refreshWithDisk: otherwise each new reading of the disk would ask for
    // another one.
    connect(m_app, &AppModel::startupDiskChanged, this, &OverviewPresenter::refresh);
    QAbstractItemModel* transactions = m_app->activity()->transactionList();
    // The newest cleanups can differ after a reset, after rows come or go, or when a row changes
    // in place, as its restored state may.
    connect(transactions, &QAbstractItemModel::modelReset, this, &OverviewPresenter::refreshRecent);
    connect(transactions, &QAbstractItemModel::rowsInserted, this, &OverviewPresenter::refreshRecent);
    connect(transactions, &QAbstractItemModel::rowsRemoved, this, &OverviewPresenter::refreshRecent);
    connect(transactions, &QAbstractItemModel::dataChanged, this, &OverviewPresenter::refreshRecent);
    refresh();
    Q_EMIT appChanged();
}

// Both sources can be empty, so no volume is a normal result; refresh() hands it on to the text
// and breakdown builders as it is.
std::optional<VolumeInfo> OverviewPresenter::shownVolume() const
{
    if (!m_app)
        return std::nullopt;
    return m_app->scan()->volume() ? m_app->scan()->volume() : m_app->startupDisk();
}

// Rebuilds the page at once with the disk figures at hand. If the new reading differs,
// startupDiskChanged brings a second refresh.
void OverviewPresenter::refreshWithDisk()
{
    if (m_app)
        m_app->refreshStartupDisk();
    refresh();
}

void OverviewPresenter::refresh()
{
    const std::string separator = ModelText::decimalSeparator();
    const std::optional<VolumeInfo> volume = shownVolume();
    m_subtitle = text(OverviewTexts::subtitle(volume, separator));
    m_volume = VolumeDetails(volume);

    // Stays empty without an app or an analysis, and the breakdown is then built from the volume
    // alone.
    std::map<ReclaimCategory, std::uint64_t> categories;
    if (m_app && m_app->cleanup()->analysis())
        categories = m_app->cleanup()->analysis()->totalsByCategory();
    // insert() only adds or replaces, so without clearing, a category gone from the analysis would
    // keep its old bytes.
    m_categoryBytes.clear();
    for (const auto& [category, bytes] : categories)
        m_categoryBytes.insert(text(std::string(rawValue(category))), QVariant::fromValue(bytes));
    const DiskBreakdown breakdown = DiskBreakdown::build(volume, categories, separator);
    const bool analysing = m_app && m_app->cleanup()->isAnalyzing();
    // QML numbers are doubles, which hold whole byte counts exactly up to 2^53.
    m_reclaimable = static_cast<double>(breakdown.reclaimable);
    m_headline = text(OverviewTexts::headline(breakdown.reclaimable, analysing, separator));
    m_centerCaption = text(OverviewTexts::centerCaption(analysing));
    m_canSeeSuggestions
        = OverviewTexts::canSeeSuggestions(breakdown.reclaimable, m_app ? m_app->tray()->count() : 0);
    std::vector<LegendRow> legendRows;
    for (const OverviewTexts::LegendRow& row : OverviewTexts::legend(breakdown)) {
        legendRows.push_back({ QByteArray::fromStdString(row.id), text(row.label),
            ModelText::bytes(row.amount), row.isCategory, text(row.tooltip) });
    }
    m_legend.setRows(std::move(legendRows));

    m_free = figureOf(OverviewTexts::free(volume, separator));
    refreshFigures();
    refreshBiggest();
    refreshRecent();
    refreshProgress();
    // Emitted last, so bindings that read several properties see them all from the same refresh.
    Q_EMIT pageChanged();
}

void OverviewPresenter::refreshFigures()
{
    const std::string separator = ModelText::decimalSeparator();
    const bool scanning = m_app && m_app->scan()->phaseKind() == ScanModel::PhaseKind::scanning;
    const ScanModel::Tree tree = m_app ? m_app->scan()->tree() : nullptr;
    // A running scan wins even when an earlier tree exists, so a rescan shows its progress. When
    // idle, a tree means no card and no tree offers the start of a scan; that last case also
    // applies without an app.
    m_scanCard = scanning ? ScanCard::progress : (tree ? ScanCard::none : ScanCard::startScan);
    if (!m_app) {
        m_scanned = figureOf(OverviewTexts::scanned({}, separator));
        m_tray = figureOf(OverviewTexts::tray(0, 0, separator));
        m_stayedFree = figureOf(OverviewTexts::stayedFree({}, separator));
        return;
    }
    // Starts without a size or file count, which is how the scanned figure is told that there is
    // no tree.
    OverviewTexts::ScannedInput scanned { m_app->scan()->target(), m_app->startupDiskName(), std::nullopt,
        {} };
    if (tree) {
        // Node 0 is the root. Its size is taken through the overlay, not straight from the tree,
        // so the figure goes with the overlay's changes.
        scanned.effectiveSize = m_app->scan()->overlay().effectiveSize(0, *tree);
        scanned.groupedFiles = grouped(tree->totalFiles()).toStdString();
    }
    m_scanned = figureOf(OverviewTexts::scanned(scanned, separator));
    m_tray = figureOf(OverviewTexts::tray(m_app->tray()->totalBytes(), m_app->tray()->count(), separator));
    m_stayedFree = figureOf(OverviewTexts::stayedFree(m_app->lasting()->totals(), separator));
    m_biggestTitle = "Biggest in "
        + text(OverviewTexts::targetName(
            scanned.target, scanned.rootVolumeName, OverviewTexts::NameUse::biggest));
    m_hasTree = tree != nullptr;
    m_biggestEmptyText
        = scanning ? QStringLiteral("Measuring\u2026") : QStringLiteral("Scan to see your biggest folders.");
}

// Lists the first visible children of the root in the order the overlay returns them, so "biggest"
// depends on that order being largest first. Without a tree the list is emptied.
void OverviewPresenter::refreshBiggest()
{
    std::vector<BiggestRow> rows;
    const ScanModel::Tree tree = m_app ? m_app->scan()->tree() : nullptr;
    if (tree) {
        const TreeOverlay& overlay = m_app->scan()->overlay();
        // The bars measure against the root: with a root of 200 GB, a 50 GB folder gets 0.25.
        const std::uint64_t reference = overlay.effectiveSize(0, *tree);
        const std::vector<std::int32_t> children = overlay.visibleChildren(0, *tree);
        for (std::size_t index = 0; index < children.size() && index < biggestCount; ++index) {
            const std::int32_t node = children[index];
            const std::uint64_t size = overlay.effectiveSize(node, *tree);
            // The display name is for reading; the path keeps its exact bytes so that it still
            // identifies the item.
            rows.push_back({ QByteArray::number(node), ModelText::display(tree->name(node)),
                ModelText::exactBytes(tree->path(node)), ModelText::bytes(size), fraction(size, reference) });
        }
    }
    m_biggest.setRows(std::move(rows));
}

// Takes rows from the front of the transactions, so it relies on the activity model keeping the
// newest first. The relative dates are worked out here and stay as they are until the next
// refresh.
void OverviewPresenter::refreshRecent()
{
    std::vector<RecentCleanupRow> rows;
    if (m_app) {
        const std::vector<CleanupTransaction>& transactions = m_app->activity()->transactions();
        // Read once, so all rows measure their age from the same moment.
        const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
        for (std::size_t index = 0; index < transactions.size() && index < recentCount; ++index) {
            const CleanupTransaction& transaction = transactions[index];
            rows.push_back({ QByteArray::fromStdString(transaction.id.uuidString()),
                text(HistoryTexts::cleanupTitle(
                    static_cast<std::int64_t>(transaction.items.size()), transaction.source)),
                text(relativeDateText(transaction.date, Date { now })),
                ModelText::bytes(transaction.totalBytes()), transaction.isFullyRestored() });
        }
    }
    m_recent.setRows(std::move(rows));
}

// Runs on each progress signal and at the end of refresh(), and announces its own change because
// the card's properties notify through progressChanged. Without an app it only empties the list
// and leaves the texts alone.
void OverviewPresenter::refreshProgress()
{
    if (!m_app) {
        m_progressItems.setRows({});
        return;
    }
    const ScanModel* scan = m_app->scan();
    const ScanProgress& progress = scan->progress();
    m_progressTitle = "Scanning "
        + text(
            OverviewTexts::targetName(scan->target(), VolumeInfo::unnamed, OverviewTexts::NameUse::progress))
        + QStringLiteral("\u2026");
    m_progressFiles = grouped(progress.filesScanned);
    m_progressFolders = grouped(progress.directoriesScanned);
    m_progressCounted = ModelText::bytes(progress.bytesCounted);
    m_progressSpeed = grouped(OverviewTexts::scanSpeed(
                          progress.filesScanned, progress.directoriesScanned, progress.elapsed))
        + QStringLiteral("/s");
    m_progressPath = ModelText::display(Paths::abbreviatingHome(progress.currentPath, Paths::home()));
    // %1 inserts the count without digit grouping, unlike m_progressFiles.
    m_progressAccessibleName = QStringLiteral("Scanning, %1 files so far").arg(progress.filesScanned);
    // The front item is taken as the largest, so the fractions stay within 1 only while topLevel
    // is sorted by size, largest first. With 80 and 20 bytes the rows get 1.0 and 0.25.
    const std::uint64_t largest = progress.topLevel.empty() ? 0 : progress.topLevel.front().bytes;
    std::vector<ProgressItemRow> rows;
    for (std::size_t index = 0; index < progress.topLevel.size() && index < progressItemCount; ++index) {
        const ScanProgress::TopLevelItem& item = progress.topLevel[index];
        // While the first item still counts 0 bytes there is nothing to compare with, so the bars
        // are drawn full.
        rows.push_back({ ModelText::exactBytes(item.name), ModelText::display(item.name), item.isDirectory,
            ModelText::bytes(item.bytes), largest == 0 ? 1.0 : fraction(item.bytes, largest) });
    }
    m_progressItems.setRows(std::move(rows));
    Q_EMIT progressChanged();
}

void OverviewPresenter::pageShown()
{
    if (m_highlighted.isEmpty())
        return;
    m_highlighted.clear();
    Q_EMIT highlightedChanged();
}

void OverviewPresenter::enterLegendRow(const QString& id)
{
    if (id == m_highlighted)
        return;
    m_highlighted = id;
    Q_EMIT highlightedChanged();
}

void OverviewPresenter::leaveLegendRow(const QString& id)
{
    // If the pointer enters "free" before "caches" reports its leave, m_highlighted is already
    // "free" and the late leave changes nothing.
    if (id != m_highlighted)
        return;
    m_highlighted.clear();
    Q_EMIT highlightedChanged();
}

void OverviewPresenter::showSection(WindowState::AppSection section)
{
    if (m_app)
        m_app->window()->setSection(section);
}

void OverviewPresenter::showSuggestions()
{
    showSection(WindowState::AppSection::suggestions);
}

void OverviewPresenter::openMap()
{
    if (!m_app)
        return;
    // An existing tree or a running scan is kept, and only the section changes. The null target
    // leaves the choice to the app model.
    if (!m_app->scan()->tree() && m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning)
        m_app->scan(std::nullopt);
    showSection(WindowState::AppSection::map);
}

void OverviewPresenter::showMap()
{
    showSection(WindowState::AppSection::map);
}

void OverviewPresenter::showHistory()
{
    showSection(WindowState::AppSection::history);
}

void OverviewPresenter::scanHome()
{
    if (m_app)
        m_app->scanHome();
}

void OverviewPresenter::stopScan()
{
    // Only asks the scan to cancel; the page follows through the scan's own signals.
    if (m_app)
        m_app->scan()->cancel();
}

} // namespace spacehound
