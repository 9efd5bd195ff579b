/*
 * Builds the program's models and runs the flows that join them. At the start, leftovers of a
 * killed run are cleared on the pool before the tray and the history load; meanwhile onboarding
 * shows or a first analysis runs. A path handed in is checked off the main thread and then
 * scanned. A finished scan passes its tree to the analysis and the breakdown, and the analysis's
 * preselected candidates go into the tray. The callbacks given to the scan, cleanup and activity
 * models hold a QPointer, so they do nothing once this object is gone.
 */
#include "App/Shell/AppModel.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <utility>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/AppUsageModel.hpp"
#include "App/Models/AppsModel.hpp"
#include "App/Models/BreakdownModel.hpp"
#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/CompressModel.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/FindModel.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AccessModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "Persistence/CrashRecovery.hpp"
#include "Persistence/StorageLocation.hpp"
#include "SafetyGuard/OpenFileInspector.hpp"
#include "ScanEngine/ScanTarget.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

constexpr const char* trayFileName = "tray.json.lzfse";

// Fills just the options left unset, so a caller can redirect one and keep the others standard. It
// runs in the constructor's initializer list, because m_options is const from then on.
AppModel::Options withDefaults(AppModel::Options options)
{
    if (options.dataFolder.empty())
        options.dataFolder = StorageLocation::applicationSupport();
    if (options.settingsFile.isEmpty())
        options.settingsFile = AppSettings::standardFilePath();
    if (!options.openFiles)
        options.openFiles = [] { return OpenFileInspector().snapshot(); };
    // Only an absent path is filled; one set to empty is kept. Without an application object there
    // is no path to ask for, so it becomes empty. Either way it holds a value afterwards, which
    // the constructor dereferences without a check.
    if (!options.appBundlePath) {
        options.appBundlePath
            = QCoreApplication::instance() ? QCoreApplication::applicationFilePath().toStdString() : "";
    }
    return options;
}

} // namespace

AppModel::AppModel(QObject* parent)
    : AppModel(Options {}, parent)
{
}

// m_options is declared first and so initialised first, which the initialisers after it rely on.
// The two volume reads capture copies of the folder and the sources rather than `this`, so the
// work off the main thread does not touch the model; only the apply steps do.
AppModel::AppModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::make_unique<const Options>(withDefaults(std::move(options))))
    , m_fieldGuide(std::make_shared<const FieldGuide>(FieldGuide::standard(Paths::home())))
    , m_startupDiskRead([folder = m_options->startupDiskFolder,
                            sources = m_options->volumes] { return VolumeInfo::forPath(folder, sources); },
          [this](std::optional<VolumeInfo> disk) { setStartupDisk(std::move(disk)); })
    , m_volumesRead([sources = m_options->volumes] { return VolumeInfo::mountedVolumes(sources); },
          [this](std::vector<VolumeInfo> volumes) { setMountedVolumes(std::move(volumes)); })
{
    // On the main thread, once: the root's volume is local and answers at once, and the pages' first
    // frame shows its figures rather than empty ones.
    m_startupDisk = VolumeInfo::forPath(m_options->startupDiskFolder, m_options->volumes);
    // A model handed to another as a raw pointer has to exist by then: m_scan comes before m_find,
    // and the staging and the cleanup flow, which take the most, come last. Each model is also a
    // QObject child of this one, but its unique_ptr deletes it first, which takes it off the
    // parent's list, so it is not deleted twice.
    m_window = std::make_unique<WindowState>(this);
    m_settings = std::make_unique<AppSettings>(m_options->settingsFile, this);
    m_scan = std::make_unique<ScanModel>(this);
    m_cleanup = std::make_unique<CleanupModel>(CleanupModel::Options { m_options->rules, {} }, this);
    m_tray = std::make_unique<CleanupTray>(Paths::appending(trayFileName, m_options->dataFolder), this);
    m_duplicates = std::make_unique<DuplicatesModel>(m_options->duplicates, this);
    AppsModel::Environment appsEnvironment;
    appsEnvironment.systemRoot = m_options->applicationsRoot;
    m_apps = std::make_unique<AppsModel>(std::move(appsEnvironment), this);
    m_appUsage = std::make_unique<AppUsageModel>(
        AppUsageModel::makeMonitorService(Paths::home(), m_options->applicationsRoot),
        std::chrono::seconds(1), this);
    m_compress = std::make_unique<CompressModel>(this);
    // The find model follows the scan model's trees itself, searching each new one.
    m_find = std::make_unique<FindModel>(m_scan.get(), this);
    m_activity = std::make_unique<ActivityModel>(m_options->dataFolder, this);
    m_lasting = std::make_unique<LastingSpaceModel>(m_options->dataFolder, m_options->lasting, this);
    m_breakdown = std::make_unique<BreakdownModel>(
        BreakdownModel::Options { m_options->breakdownSources, m_fieldGuide }, this);
    m_access = std::make_unique<AccessModel>(this);
    m_staging = std::make_unique<Staging>(
        Staging::Context { m_window.get(), m_settings.get(), m_tray.get(), m_duplicates.get(),
            m_cleanup.get(), *m_options->appBundlePath, m_poster.handle() },
        this);
    m_cleanupFlow = std::make_unique<CleanupFlow>(
        CleanupFlow::Context { m_window.get(), m_staging.get(), m_scan.get(), m_cleanup.get(), m_tray.get(),
            m_duplicates.get(), m_activity.get(), m_lasting.get(), m_options->dataFolder,
            m_options->openFiles, m_poster.handle() },
        this);
    // What came back from the Trash may be suggested again.
    connect(m_cleanupFlow.get(), &CleanupFlow::itemsCameBack, this, [this] { analyze(nullptr); });
    // Before any view connects, so that a view following these finds the model's part of them done.
    connect(m_window.get(), &WindowState::sectionChanged, this, [this] {
        // Scans build their search index once the find page has been opened, and not before.
        if (m_window->section() == WindowState::AppSection::find)
            m_scan->keepSearchIndexWarm();
    });
    // Cleared each time the welcome is raised, so that a scan from before does not count as
    // started during it. It has to be connected before startUp(), which may raise the welcome.
    connect(m_window.get(), &WindowState::showOnboardingChanged, this, [this] {
        if (m_window->showOnboarding())
            m_scanStartedDuringOnboarding = false;
    });
    connect(m_tray.get(), &CleanupTray::saveFailed, this, &AppModel::trayNotSaved);
    // Both calls come after the connections above, so a failed save or a raised welcome finds its
    // handler in place. startUp() does not wait for the clearing or the loads.
    clearLeftoversThenLoad();
    startUp();
}

// Defined here because the header only declares the models, and a unique_ptr needs the complete
// type to delete its object.
AppModel::~AppModel() = default;

void AppModel::clearLeftoversThenLoad()
{
    // What a run killed part way left (half-written records, Trash records of items that never moved) goes
    // before anything reads the data folder. On the pool: the data folder may sit on a mount that hangs.
    runThenApply(
        m_poster.handle(), [folder = m_options->dataFolder] { return CrashRecovery::run(folder); },
        [this](CrashRecovery::Outcome) {
            // Connects before the loads begin; a load that ended earlier would go uncounted, and
            // the alert would never come.
            tellWhatTheLoadFoundOnceLoaded();
            m_tray->load();
            loadHistory();
        });
}

void AppModel::loadHistory()
{
    // The regrowth records are synced against the history just read, so they wait for it. That
    // chain is why two loads are counted and not three: the end of the second covers the history
    // as well.
    m_activity->reload([self = QPointer(this)](std::vector<CleanupTransaction> history) {
        if (self)
            self->m_lasting->sync(history);
    });
}

void AppModel::tellWhatTheLoadFoundOnceLoaded()
{
    // The tray loads beside the history, and the regrowth records after it: what the three loads found is
    // told in one alert once the last of them has ended.
    m_loadsToTell = 2;
    const auto loadEnded = [this] {
        // The two loads may end in either order: the count goes from 2 to 1 at the first and to 0
        // at the second, which tells.
        if (m_loadsToTell > 0 && --m_loadsToTell == 0)
            tellWhatTheLoadFound();
    };
    // Single shot, so that a later load of either model is not counted.
    connect(m_tray.get(), &CleanupTray::loaded, this, loadEnded, Qt::SingleShotConnection);
    connect(m_lasting.get(), &LastingSpaceModel::loaded, this, loadEnded, Qt::SingleShotConnection);
}

void AppModel::tellWhatTheLoadFound()
{
    std::vector<StoreNotices::Notice> notices = m_activity->notices();
    for (const std::optional<StoreNotices::Notice>& notice : { m_tray->notice(), m_lasting->notice() }) {
        if (notice)
            notices.push_back(*notice);
    }
    const std::vector<CleanupTransaction>& recovered = m_activity->recoveredCleanups();
    const std::optional<StoreNotices::Notice> damage = StoreNotices::joined(notices);
    // Without recovered cleanups the notices make the alert by themselves, under their joined
    // title. With them the cleanups lead, and each notice becomes a paragraph of its own further
    // down.
    if (recovered.empty()) {
        if (damage)
            m_window->raiseAlert(damage->title, damage->message);
        return;
    }
    std::vector<CleanupTransaction> cutShort;
    std::vector<CleanupTransaction> ended;
    for (const CleanupTransaction& transaction : recovered)
        (transaction.cutShort ? cutShort : ended).push_back(transaction);
    std::vector<std::string> paragraphs;
    if (!cutShort.empty())
        paragraphs.push_back(cutShortMessage(cutShort));
    if (!ended.empty())
        paragraphs.push_back(savedLateMessage(ended));
    for (const StoreNotices::Notice& notice : notices)
        paragraphs.push_back(notice.message);
    // There is a first paragraph: `recovered` is not empty here, and each of its cleanups went
    // into one of the two lists, which add a paragraph when filled.
    std::string message = paragraphs.front();
    for (std::size_t index = 1; index < paragraphs.size(); ++index)
        message += "\n\n" + paragraphs[index];
    // A cleanup cut short takes the title even when others were only saved late. With 1 cut short
    // and 2 ended the title is cutShortTitle, and the 2 are told in the second paragraph.
    const char* title = !cutShort.empty() ? cutShortTitle
        : ended.size() == 1               ? savedLateTitle
                                          : savedLateTitles;
    m_window->raiseAlert(title, message);
}

std::string AppModel::cutShortMessage(const std::vector<CleanupTransaction>& cutShort)
{
    std::size_t moved = 0;
    for (const CleanupTransaction& transaction : cutShort)
        moved += transaction.items.size();
    // The number of cleanups and the number of items are worded separately. Two cleanups of 3 and
    // 4 items give "moving items to the Trash, 2 times. The 7 items that reached the Trash are in
    // History, where you can put them back."
    std::string message = cutShort.size() == 1 ? "Spacehound stopped while it was moving items to the Trash. "
                                               : "Spacehound stopped while it was moving items to the Trash, "
            + std::to_string(cutShort.size()) + " times. ";
    message += moved == 1 ? "The item that reached the Trash is in History, where you can put it back."
                          : "The " + QLocale().toString(static_cast<qulonglong>(moved)).toStdString()
            + " items that reached the Trash are in History, where you can put them back.";
    return message;
}

std::string AppModel::savedLateMessage(const std::vector<CleanupTransaction>& ended)
{
    std::size_t moved = 0;
    std::size_t skipped = 0;
    for (const CleanupTransaction& transaction : ended) {
        moved += transaction.items.size();
        skipped += transaction.skipped.size();
    }
    // Groups digits by the user's locale: 1 gives "1 item", and 1200 gives "1,200 items" where the
    // comma separates thousands.
    const auto count = [](std::size_t number, const char* one, const char* several) {
        return number == 1
            ? "1 " + std::string(one)
            : QLocale().toString(static_cast<qulonglong>(number)).toStdString() + " " + several;
    };
    std::string message = ended.size() == 1
        ? "The last cleanup finished, but it couldn't be saved to the history at the time. It's in History "
          "now: "
        : std::to_string(ended.size())
            + " cleanups finished, but they couldn't be saved to the history at the time. They're in History "
              "now: ";
    // With 3 items moved and 1 skipped this ends as "3 items moved to the Trash, where you can put
    // them back, and 1 item skipped." The full stop is added last because the skipped part is
    // optional.
    message += count(moved, "item", "items") + " moved to the Trash, where you can put "
        + (moved == 1 ? "it" : "them") + " back";
    if (skipped > 0)
        message += ", and " + count(skipped, "item", "items") + " skipped";
    return message + ".";
}

void AppModel::trayNotSaved(const Error& error)
{
    // An errno gives the system's own wording and goes first; the error's general message is the
    // last resort.
    const std::string reason = error.systemErrno != 0 ? Error::systemDescription(error.systemErrno)
        : error.code == ErrorCode::notRegularFile     ? std::string("it isn't a regular file")
                                                      : error.message();
    m_window->raiseAlert(trayNotSavedTitle,
        "Spacehound couldn't write \u201C" + Text::displayString(error.path) + "\u201D: " + reason
            + ". The items stay staged, and the next change saves them again.");
}

void AppModel::startUp()
{
    // No analysis runs behind the welcome: finishOnboarding() starts it, or a scan, when the user
    // is done.
    if (!m_settings->hasCompletedOnboarding()) {
        m_window->setShowOnboarding(true);
        return;
    }
    analyze(nullptr);
}

// Scan and analysis.

void AppModel::open(const QUrl& url)
{
    // A URL that is not local has no path that the check off the main thread could look at, so it
    // is turned away at once.
    if (!url.isLocalFile()) {
        m_window->raiseAlert(notAFolderTitle, notAFolderMessage);
        return;
    }
    open(ModelText::path(url));
}

void AppModel::openPath(const QByteArray& path)
{
    open(ModelText::path(path));
}

void AppModel::open(const std::string& path)
{
    std::string folder = path;
    // One trailing slash is dropped, as "/srv/data/" becomes "/srv/data"; otherwise the home
    // folder handed in with a slash would miss the comparison in openFolder() and be scanned as an
    // ordinary folder. The size test keeps "/" whole.
    if (folder.size() > 1 && folder.ends_with('/'))
        folder.pop_back();
    // Both functions hold their own copy of the folder, since `path` may be gone by the time they
    // run.
    m_opening.start([folder](std::stop_token) { return ItemInspector::isDirectory(folder); },
        [this, folder](bool isFolder) {
            if (isFolder)
                openFolder(folder);
            else
                m_window->raiseAlert(notAFolderTitle, notAFolderMessage);
        });
}

void AppModel::openFolder(const std::string& folder)
{
    // Only the overview gives way to the map; on another page the user stays there while the scan
    // runs.
    if (m_window->section() == WindowState::AppSection::overview)
        m_window->setSection(WindowState::AppSection::map);
    // Home and "/" have targets of their own, so handing one in does the same as scanHome() or
    // scanWholeMac().
    if (folder == Paths::home())
        scan(ScanTarget::home());
    else if (folder == "/")
        scan(ScanTarget::wholeMac());
    else
        scan(ScanTarget::folder(folder));
}

void AppModel::scan(const std::optional<ScanTarget>& target)
{
    const ScanTarget chosen = target.value_or(m_settings->defaultTarget());
    if (m_window->showOnboarding())
        m_scanStartedDuringOnboarding = true;
    // A duplicates search works on the tree of the scan before, so it is cancelled before a new
    // scan is started.
    m_duplicates->cancel();
    m_scan->start(chosen, m_settings->excludedFolders(), [self = QPointer(this)](ScanModel::Tree tree) {
        if (self)
            self->scanFinished(std::move(tree));
    });
}

void AppModel::scanDefaultTarget()
{
    scan(std::nullopt);
}

void AppModel::scanHome()
{
    scan(ScanTarget::home());
}

void AppModel::scanWholeMac()
{
    scan(ScanTarget::wholeMac());
}

void AppModel::scanFolder(const QByteArray& path)
{
    scan(ScanTarget::folder(ModelText::path(path)));
}

void AppModel::scanAgain()
{
    scan(m_scan->target());
}

void AppModel::scanFinished(std::shared_ptr<const ScanTree> tree)
{
    // The find model has already searched the new tree: it follows the scan model's trees.
    analyze(tree);
    // analyze() got a copy of the pointer, and the tree is moved away only here: this has to stay
    // its last use.
    m_breakdown->scanFinished(std::move(tree), m_access->hasFullDiskAccess());
}

void AppModel::analyze(std::shared_ptr<const ScanTree> tree)
{
    if (!tree)
        tree = m_scan->tree();
    // The rules are read and the guard is made anew for each run, so a changed rule setting counts
    // from the next analysis on.
    m_cleanup->analyze(std::move(tree), m_settings->rules(), m_staging->makeGuard(),
        [self = QPointer(this)](const CleanupAnalysis& analysis) {
            if (self)
                self->autoStage(analysis);
        });
}

void AppModel::autoStage(const CleanupAnalysis& analysis)
{
    // The date stands for the analysis: the same one delivered again must not put back items the
    // user has taken out of the tray since. The date is marked before the items are gathered, so
    // an analysis without preselected candidates counts as done too.
    if (m_autoStagedAnalysis == analysis.date)
        return;
    setAutoStagedAnalysis(analysis.date);
    std::vector<StagedItem> items;
    for (const CleanupCandidate& candidate : analysis.allCandidates()) {
        if (candidate.preselected && !candidate.reportOnly)
            items.push_back(Staging::suggestionItem(candidate));
    }
    m_tray->add(items);
}

void AppModel::finishOnboarding(bool startScan)
{
    m_settings->setHasCompletedOnboarding(true);
    // Hiding the sheet leaves m_scanStartedDuringOnboarding as it is, because the handler in the
    // constructor clears it only when the sheet is raised. The test below depends on that.
    m_window->setShowOnboarding(false);
    m_access->stopPolling();
    // A folder handed in while the welcome showed (on a first start's command line) is scanned already:
    // that scan stays, rather than being replaced by one of the default target.
    if (startScan && m_scanStartedDuringOnboarding)
        return;
    if (startScan)
        scan(std::nullopt);
    else
        analyze(nullptr);
}

void AppModel::findDuplicates()
{
    m_duplicates->start(m_scan->tree(), m_staging->makeGuard(), m_settings->duplicateMinimumSize());
}

void AppModel::loadApplications(bool force)
{
    m_apps->load(force, m_staging->makeGuard());
}

void AppModel::measureBreakdown()
{
    m_breakdown->measure(m_scan->tree(), m_access->hasFullDiskAccess());
}

// Volumes.

std::string AppModel::startupDiskName() const
{
    return m_startupDisk ? m_startupDisk->name : std::string(VolumeInfo::unnamed);
}

void AppModel::setStartupDisk(std::optional<VolumeInfo> disk)
{
    // A refresh that finds the same figures signals nothing. A failed read arrives as an empty
    // value and replaces the disk shown before.
    if (disk == m_startupDisk)
        return;
    m_startupDisk = std::move(disk);
    Q_EMIT startupDiskChanged();
}

void AppModel::setMountedVolumes(std::vector<VolumeInfo> volumes)
{
    // Vectors compare element by element, so the same volumes in another order count as a change.
    if (volumes == m_mountedVolumes)
        return;
    m_mountedVolumes = std::move(volumes);
    Q_EMIT mountedVolumesChanged();
}

void AppModel::setAutoStagedAnalysis(std::optional<Date> date)
{
    if (date == m_autoStagedAnalysis)
        return;
    m_autoStagedAnalysis = date;
    Q_EMIT autoStagedAnalysisChanged();
}

QVariant AppModel::autoStagedAnalysisValue() const
{
    return m_autoStagedAnalysis ? QVariant(m_autoStagedAnalysis->secondsSince1970) : QVariant();
}

} // namespace spacehound
