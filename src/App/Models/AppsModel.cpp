/*
 * Lists installed applications with their leftovers, update states and launch items, and decides
 * whether an application may be uninstalled. A load first shows the bare list, then measures
 * applications concurrently, and finally replaces the rows with the measured ones and fills in the
 * orphaned leftovers. Results posted by workers are gathered in waiting lists and applied in
 * batches by one queued call. Update states live in a map keyed by application path, beside the
 * rows, so a changed state needs its row announced separately. Launch items are listed and
 * switched through their own tasks, and a successful switch lists them again.
 */
#include "App/Models/AppsModel.hpp"

#include <QUrl>

#include <algorithm>
#include <array>
#include <utility>

#include "App/Models/ModelText.hpp"
#include "AppInventory/UpdateChecker.hpp"
#include "Platform/RunningApplications.hpp"
#include "SafetyGuard/DenialReason.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// The titles double as the raw values, read in both directions by rawValue and appsTabFromRaw.
// Each tab needs an entry here, as rawValue uses the search result without testing for the end,
// and the order is that of tabTitles.
constexpr std::array<std::pair<AppsModel::Tab, std::string_view>, 4> tabTitleTable { {
    { AppsModel::Tab::apps, "Apps" },
    { AppsModel::Tab::leftovers, "Leftovers" },
    { AppsModel::Tab::updates, "Updates" },
    { AppsModel::Tab::loginItems, "Login Items" },
} };

// A missing value becomes an invalid QVariant, which a view can tell apart from text that is
// present but empty.
QVariant optionalText(const std::optional<std::string>& value)
{
    return value ? QVariant(ModelText::display(*value)) : QVariant();
}

// An unknown size stays distinct from a size of 0 bytes, unlike in allocatedOrZero, which is meant
// for sums and sorting.
QVariant optionalBytes(const std::optional<std::uint64_t>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Launch agents and daemons start unchecked, so uninstalling does not take background helpers by surprise.
bool startsUnchecked(const Leftover& leftover)
{
    return leftover.location == LeftoverLocation::launchAgents
        || leftover.location == LeftoverLocation::systemLaunchAgents
        || leftover.location == LeftoverLocation::systemLaunchDaemons;
}

using LeftoverField = RowField<AppsModel, Leftover>;
// A path is given twice: as exact bytes, to identify the file, and as display text, to be read.
// Only the bytes should be handed back to the model as a key.
constexpr LeftoverField leftoverFields[] = {
    { AppsModel::LeftoverPathRole, "path",
        [](const AppsModel&, const Leftover& item) { return QVariant(ModelText::exactBytes(item.path)); } },
    { AppsModel::LeftoverDisplayPathRole, "displayPath",
        [](const AppsModel&, const Leftover& item) { return QVariant(ModelText::display(item.path)); } },
    { AppsModel::LeftoverNameRole, "name",
        [](const AppsModel&, const Leftover& item) {
            return QVariant(ModelText::display(Paths::lastComponent(item.path)));
        } },
    { AppsModel::LeftoverLocationRole, "location",
        [](const AppsModel&, const Leftover& item) {
            return QVariant(ModelText::display(rawValue(item.location)));
        } },
    { AppsModel::LeftoverPlaceRole, "place",
        [](const AppsModel&, const Leftover& item) {
            return QVariant(ModelText::display(title(item.location)));
        } },
    { AppsModel::LeftoverAllocatedSizeRole, "allocatedSize",
        [](const AppsModel&, const Leftover& item) { return optionalBytes(item.allocatedSize()); } },
    { AppsModel::LeftoverStartsUncheckedRole, "startsUnchecked",
        [](const AppsModel&, const Leftover& item) { return QVariant(startsUnchecked(item)); } },
};

using LaunchItemField = RowField<AppsModel, LaunchItem>;
// plistPath goes out as exact bytes because setEnabled looks the item up again by that value.
constexpr LaunchItemField launchItemFields[] = {
    { AppsModel::LaunchItemPlistPathRole, "plistPath",
        [](const AppsModel&, const LaunchItem& item) {
            return QVariant(ModelText::exactBytes(item.plistPath));
        } },
    { AppsModel::LaunchItemLabelRole, "label",
        [](const AppsModel&, const LaunchItem& item) { return QVariant(ModelText::display(item.label)); } },
    { AppsModel::LaunchItemProgramRole, "program",
        [](const AppsModel&, const LaunchItem& item) { return optionalText(item.programName()); } },
    { AppsModel::LaunchItemScopeRole, "scope",
        [](const AppsModel&, const LaunchItem& item) {
            return QVariant(ModelText::display(rawValue(item.scope)));
        } },
    { AppsModel::LaunchItemScopeTitleRole, "scopeTitle",
        [](const AppsModel&, const LaunchItem& item) {
            return QVariant(ModelText::display(title(item.scope)));
        } },
    { AppsModel::LaunchItemRunAtLoadRole, "runAtLoad",
        [](const AppsModel&, const LaunchItem& item) { return QVariant(item.runAtLoad); } },
    { AppsModel::LaunchItemKeepAliveRole, "keepAlive",
        [](const AppsModel&, const LaunchItem& item) { return QVariant(item.keepAlive); } },
    { AppsModel::LaunchItemIsDisabledRole, "isDisabled",
        [](const AppsModel&, const LaunchItem& item) { return QVariant(item.isDisabled); } },
};

// Maps a status kind to the state shown in a row. A null pointer, meaning that no state is held
// for the application, gives `none`, as does a kind outside the listed cases.
AppsModel::UpdateState updateState(const UpdateStatus* status)
{
    using State = AppsModel::UpdateState;
    if (!status)
        return State::none;
    switch (status->kind) {
    case UpdateStatus::Kind::checking:
        return State::checking;
    case UpdateStatus::Kind::upToDate:
        return State::upToDate;
    case UpdateStatus::Kind::available:
        return State::available;
    case UpdateStatus::Kind::managedByAppStore:
        return State::managedByAppStore;
    case UpdateStatus::Kind::noFeed:
        return State::noFeed;
    case UpdateStatus::Kind::updatedByManager:
        return State::updatedByManager;
    case UpdateStatus::Kind::failed:
        return State::failed;
    }
    return State::none;
}

QVariant updateText(const UpdateStatus* status)
{
    if (!status)
        return {};
    // For this kind the text is the manager's name, so a text of "apt" reads "Updated by apt". For
    // other kinds it is shown as it stands.
    if (status->kind == UpdateStatus::Kind::updatedByManager)
        return ModelText::display("Updated by " + status->text);
    return ModelText::display(status->text);
}

// The manager of a Flatpak or Snap application, and its command that removes it.
std::string managerName(const InstalledApp& app)
{
    return app.kind == AppKind::flatpak ? "Flatpak" : "Snap";
}

// Uses the bundle identifier where there is one and the name otherwise: a Flatpak with the
// identifier org.example.Editor gives "flatpak uninstall org.example.Editor". Any kind but Flatpak
// gets the Snap command, so callers first check isRemovedByItsManager.
std::string removalCommand(const InstalledApp& app)
{
    return (app.kind == AppKind::flatpak ? "flatpak uninstall " : "snap remove ")
        + app.bundleID.value_or(app.name);
}

// An application without a note gives empty text, not an invalid value.
QVariant removalNoteText(const InstalledApp& app)
{
    return ModelText::display(AppsModel::removalNote(app).value_or(""));
}

// The update state the model holds for an application, or none.
const UpdateStatus* updateOf(const AppsModel& model, const InstalledApp& app)
{
    // The result points into the model's own map, so it is read straight away and not kept across
    // a change to the updates.
    const auto found = model.updates().find(app.path);
    return found == model.updates().end() ? nullptr : &found->second;
}

// The rows also show each application's update state, which the model holds.
using AppField = RowField<AppsModel, InstalledApp>;
// Most fields read the application alone; the two update fields go through the model, so they
// change without the row itself changing.
constexpr AppField appFields[] = {
    { AppsModel::AppPathRole, "path",
        [](const AppsModel&, const InstalledApp& app) { return QVariant(ModelText::exactBytes(app.path)); } },
    { AppsModel::AppNameRole, "name",
        [](const AppsModel&, const InstalledApp& app) { return QVariant(ModelText::display(app.name)); } },
    { AppsModel::AppKindRole, "kind",
        [](const AppsModel&, const InstalledApp& app) {
            // The cast carries the bare number across, so both enumerations must give the same
            // kinds the same values.
            return QVariant::fromValue(static_cast<AppsModel::Kind>(app.kind));
        } },
    { AppsModel::AppBundleIDRole, "bundleID",
        [](const AppsModel&, const InstalledApp& app) { return optionalText(app.bundleID); } },
    { AppsModel::AppVersionRole, "version",
        [](const AppsModel&, const InstalledApp& app) { return optionalText(app.version); } },
    { AppsModel::AppBuildRole, "build",
        [](const AppsModel&, const InstalledApp& app) { return optionalText(app.build); } },
    { AppsModel::AppIsAppleRole, "isApple",
        [](const AppsModel&, const InstalledApp& app) { return QVariant(app.isApple); } },
    { AppsModel::AppIsAppStoreRole, "isAppStore",
        [](const AppsModel&, const InstalledApp& app) { return QVariant(app.isAppStore); } },
    { AppsModel::AppIconSourceRole, "iconSource",
        [](const AppsModel&, const InstalledApp& app) { return QVariant(AppsModel::iconSource(app)); } },
    { AppsModel::AppDesktopEntryRole, "desktopEntry",
        [](const AppsModel&, const InstalledApp& app) {
            return QVariant(ModelText::exactBytes(app.desktopEntry.value_or("")));
        } },
    { AppsModel::AppIsMeasuredRole, "isMeasured",
        [](const AppsModel&, const InstalledApp& app) { return QVariant(app.isMeasured()); } },
    { AppsModel::AppAllocatedSizeRole, "allocatedSize",
        [](const AppsModel&, const InstalledApp& app) { return optionalBytes(app.allocatedSize()); } },
    { AppsModel::AppLeftoverBytesRole, "leftoverBytes",
        [](const AppsModel&, const InstalledApp& app) { return QVariant::fromValue(app.leftoverBytes()); } },
    { AppsModel::AppTotalBytesRole, "totalBytes",
        [](const AppsModel&, const InstalledApp& app) { return QVariant::fromValue(app.totalBytes()); } },
    { AppsModel::AppLeftoverCountRole, "leftoverCount",
        [](const AppsModel&, const InstalledApp& app) {
            return QVariant(static_cast<int>(app.leftovers.size()));
        } },
    { AppsModel::AppCanMoveAppToTrashRole, "canMoveAppToTrash",
        [](const AppsModel&, const InstalledApp& app) { return QVariant(!app.isRemovedByItsManager()); } },
    { AppsModel::AppRemovalNoteRole, "removalNote",
        [](const AppsModel&, const InstalledApp& app) { return removalNoteText(app); } },
    { AppsModel::AppUpdateRole, "update",
        [](const AppsModel& model, const InstalledApp& app) {
            return QVariant::fromValue(updateState(updateOf(model, app)));
        } },
    { AppsModel::AppUpdateTextRole, "updateText",
        [](const AppsModel& model, const InstalledApp& app) { return updateText(updateOf(model, app)); } },
};

// Leftovers of unknown size count as 0, which sorts them last among the orphans and leaves them
// out of the total in orphanBytes.
std::uint64_t allocatedOrZero(const Leftover& leftover)
{
    return leftover.allocatedSize().value_or(0);
}

// Moves the filled slots out in their order and drops the empty ones: A, empty, C becomes A, C.
template <class Item> std::vector<Item> presentValues(std::vector<std::optional<Item>> slots)
{
    std::vector<Item> values;
    for (auto& slot : slots) {
        if (slot)
            values.push_back(std::move(*slot));
    }
    return values;
}

} // namespace

std::string_view rawValue(AppsModel::Tab tab)
{
    return std::ranges::find(tabTitleTable, tab, &std::pair<AppsModel::Tab, std::string_view>::first)->second;
}

// The match is exact, including case and spaces: "Login Items" is found, "login items" gives
// nullopt.
std::optional<AppsModel::Tab> appsTabFromRaw(std::string_view raw)
{
    const auto found
        = std::ranges::find(tabTitleTable, raw, &std::pair<AppsModel::Tab, std::string_view>::second);
    return found == tabTitleTable.end() ? std::nullopt : std::optional(found->first);
}

AppsModel::AppsModel(QObject* parent)
    : AppsModel(Environment {}, parent)
{
}

AppsModel::~AppsModel()
{
    // Switches of launch items already submitted are carried out before the members they depend on
    // are destroyed.
    m_launchItemWrites.waitUntilIdle();
}

AppsModel::AppsModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_apps(*this, appFields)
    , m_orphans(*this, leftoverFields)
    , m_selectedLeftovers(*this, leftoverFields)
    , m_launchItems(*this, launchItemFields)
{
    // An environment without a home or session gets the real ones, so the rest of the class can
    // use both without checking. A test can pass its own.
    if (m_environment.home.empty())
        m_environment.home = Paths::home();
    if (!m_environment.session)
        m_environment.session = std::make_shared<const URLSession>();
}

void AppsModel::load(bool force, const SafetyGuard& safety)
{
    if (!force && m_hasLoaded)
        return;
    // Set when the load starts, not when it ends, so a second unforced call during the first load
    // also returns early.
    m_hasLoaded = true;
    // Kept so that the path-based uninstallBlockReason, which is given no guard, can use the one
    // from the latest load.
    m_safety = safety;
    // The new number turns away posts from an earlier load, and clearing the waiting list discards
    // what that load had delivered but not yet applied. Without both, old measurements could
    // overwrite new rows or inflate the count.
    const std::uint64_t number = ++m_loadNumber;
    m_measuredWaiting.clear();
    setIsLoading(true);
    setMeasuredCount(0);
    auto service = std::make_shared<const AppInventoryService>(
        m_environment.home, safety, m_environment.systemRoot, m_environment.isKnownApplication);
    // Shows the names before any size is known. The number is tested first, so the list of a
    // replaced load is never assigned.
    auto showInstalled = [this, number](std::vector<InstalledApp> installed) {
        if (number == m_loadNumber && m_apps.assign(std::move(installed))) {
            Q_EMIT appsChanged();
            refreshSelectedLeftovers();
        }
    };
    auto showMeasured = [this, number](InstalledApp app) { publishMeasured(number, std::move(app)); };
    m_loadTask.start(
        [service, poster = m_poster.handle(), showInstalled, showMeasured](std::stop_token stop) {
            std::vector<InstalledApp> installed = service->installedApps();
            // The post captures a copy, since `installed` is still needed for the measuring below.
            poster.post([showInstalled, installed] { showInstalled(installed); });
            // The index is built once and shared by all measurements, which only read it.
            const LeftoverIndex index = service->buildLeftoverIndex();
            // Each measured application is posted as soon as it is ready and also returned for the
            // final list. Slots come back empty for work that yielded no value, and presentValues
            // removes them.
            std::vector<InstalledApp> measured = presentValues(boundedConcurrentMap(
                installed, measureLimit,
                [&](const InstalledApp& app) {
                    InstalledApp done = service->measure(app, index);
                    poster.post([showMeasured, done] { showMeasured(done); });
                    return done;
                },
                stop));
            // Needs the measured applications as well as the index, so it can only run after the
            // measuring is complete.
            std::vector<Leftover> orphans = service->orphanedLeftovers(measured, index);
            // Largest first, with ties kept in their order: sizes 5, unknown and 9 become 9, 5,
            // unknown.
            std::ranges::stable_sort(orphans, std::ranges::greater {}, allocatedOrZero);
            return std::pair(std::move(measured), std::move(orphans));
        },
        [this](std::pair<std::vector<InstalledApp>, std::vector<Leftover>> loaded) {
            // Applies measurements still waiting before the final list replaces the rows, so the
            // measured count is up to date before loading is reported as finished. A queued call
            // that runs later finds nothing left to do.
            applyWaiting();
            if (m_apps.assign(std::move(loaded.first))) {
                Q_EMIT appsChanged();
                refreshSelectedLeftovers();
            }
            if (m_orphans.assign(std::move(loaded.second)))
                Q_EMIT orphansChanged();
            setIsLoading(false);
        });
    // Launch items load in a separate task, so they neither wait for the measuring nor count
    // towards isLoading.
    reloadLaunchItems();
}

void AppsModel::publishMeasured(std::uint64_t number, InstalledApp measured)
{
    // A load that was replaced keeps measuring what it started; none of it is shown.
    if (number != m_loadNumber)
        return;
    // Stored instead of applied at once, so that a burst of results costs one change of the list
    // and one signal.
    m_measuredWaiting.push_back(std::move(measured));
    applyWaitingSoon();
}

void AppsModel::applyWaitingSoon()
{
    // One queued call is enough for any number of results: if 20 arrive before it runs, the first
    // queues it and the other 19 only join the waiting lists.
    if (m_applyQueued)
        return;
    m_applyQueued = true;
    // Queued behind what the workers posted already, so those are all waiting when it runs.
    QMetaObject::invokeMethod(this, &AppsModel::applyWaiting, Qt::QueuedConnection);
}

void AppsModel::applyWaiting()
{
    // Cleared before the lists are emptied, so a result that arrives afterwards queues a new call
    // instead of being left waiting.
    m_applyQueued = false;
    applyWaitingMeasured();
    applyWaitingUpdates();
}

void AppsModel::applyWaitingMeasured()
{
    if (m_measuredWaiting.empty())
        return;
    // Taken before the exchange below empties the list. It counts each delivered measurement, even
    // one whose row is gone: with 10 measured and 3 waiting, the count becomes 13.
    const int count = static_cast<int>(m_measuredWaiting.size());
    // The exchange leaves the member empty before any row is replaced, so results added meanwhile
    // belong to the next batch.
    for (InstalledApp& measured : std::exchange(m_measuredWaiting, {})) {
        const auto found = std::ranges::find(apps(), measured.path, &InstalledApp::path);
        // Rows are matched by path, not by position, since measurements finish in any order. A
        // path that is no longer listed is skipped.
        if (found != apps().end())
            m_apps.replace(static_cast<int>(found - apps().begin()), std::move(measured));
    }
    Q_EMIT appsChanged();
    // The selected application may be among those measured, and its leftovers are shown as a
    // separate copy.
    refreshSelectedLeftovers();
    setMeasuredCount(m_measuredCount + count);
}

void AppsModel::applyWaitingUpdates()
{
    if (m_updatesWaiting.empty())
        return;
    for (auto& [path, status] : std::exchange(m_updatesWaiting, {})) {
        // The status is stored before the row is announced, because the view reads it back from
        // this map. It is kept even when the path has no row at present.
        m_updates.insert_or_assign(path, std::move(status));
        const auto found = std::ranges::find(apps(), path, &InstalledApp::path);
        if (found != apps().end()) {
            const QModelIndex row = m_apps.index(static_cast<int>(found - apps().begin()));
            // The row's own value has not changed, only the state held beside it, so the model has
            // to be told explicitly to read the row again.
            Q_EMIT m_apps.dataChanged(row, row);
        }
    }
    Q_EMIT updatesChanged();
}

void AppsModel::checkUpdates()
{
    // A single check runs at a time; a request made during one is ignored, not queued.
    if (m_isCheckingUpdates)
        return;
    setIsCheckingUpdates(true);
    // Every application reads "checking" at once, in one change.
    std::vector<InstalledApp> toCheck;
    for (const InstalledApp& app : apps()) {
        // Applications that come with the system are not checked and get no entry here, so their
        // rows normally show the state `none`.
        if (!app.isApple) {
            toCheck.push_back(app);
            m_updates.insert_or_assign(app.path, UpdateStatus::checking());
        }
    }
    // The statuses are stored outside the rows, so no row counts as changed until the whole list
    // is refreshed.
    m_apps.refreshAll();
    Q_EMIT updatesChanged();
    auto show = [this](const std::string& path, UpdateStatus status) {
        m_updatesWaiting.emplace_back(path, std::move(status));
        applyWaitingSoon();
    };
    auto finish = [this] {
        // The last results may still be waiting when this runs, so they are applied before the
        // check is reported as finished.
        applyWaiting();
        setIsCheckingUpdates(false);
    };
    BlockingIO::submit([toCheck = std::move(toCheck), session = m_environment.session,
                           poster = m_poster.handle(), show, finish] {
        // The lambda borrows local data by reference, so this call must return only when every
        // check is done. That also puts `finish` behind the last posted result.
        boundedConcurrentFor(toCheck.size(), feedLimit, [&](std::size_t at) {
            UpdateStatus status = UpdateChecker::check(toCheck[at], *session);
            poster.post([show, path = toCheck[at].path, status] { show(path, status); });
        });
        poster.post(finish);
    });
}

// Writes the switch off the calling thread and posts the outcome back. The list is not changed
// beforehand: on success it is read again from disk, and on failure the error text is shown and
// the rows stay as they were.
void AppsModel::setEnabled(bool enabled, const LaunchItem& item)
{
    m_launchItemWrites.submit(
        [service = launchItemsService(), enabled, item, poster = m_poster.handle(), this] {
            const Result<void, LaunchItemError> switched = service.setEnabled(enabled, item);
            std::optional<std::string> error;
            if (!switched)
                error = switched.error().errorDescription();
            poster.post([this, error = std::move(error)]() mutable {
                if (error)
                    setLaunchItemError(std::move(error));
                else
                    reloadLaunchItems();
            });
        });
}

void AppsModel::reloadLaunchItems()
{
    // The items and the reason that blocks writing are read in the same task, so the view gets a
    // matching pair.
    m_launchItemsTask.start(
        [service = launchItemsService()](
            std::stop_token) { return std::pair(service.list(), service.writeBlockReason()); },
        [this](std::pair<std::vector<LaunchItem>, std::optional<std::string>> listed) {
            const bool itemsChanged = m_launchItems.assign(std::move(listed.first));
            // Compared before the move below, which overwrites the old reason. One signal covers a
            // change of either part.
            const bool lockChanged = listed.second != m_launchItemsLockReason;
            m_launchItemsLockReason = std::move(listed.second);
            if (itemsChanged || lockChanged)
                Q_EMIT launchItemsChanged();
        });
}

LaunchItems AppsModel::launchItemsService() const
{
    // Built anew for each use, so every task owns its service and shares no state with the model.
    return LaunchItems(LaunchItems::Locations::forHome(m_environment.home, m_environment.systemRoot));
}

// Returns the first reason that applies, or nullopt if uninstalling may go ahead. System
// applications are refused first, then open ones, then those of a manager with nothing to move;
// the safety guard decides on the rest.
std::optional<std::string> AppsModel::uninstallBlockReason(
    const InstalledApp& app, const SafetyGuard& safety) const
{
    if (app.isApple)
        return app.name + " comes with the system and is protected.";
    // Running processes are matched by bundle identifier, so an application without one skips this
    // test.
    if (app.bundleID) {
        const auto running = Platform::runningApplications(
            m_environment.proc, { { app.path, app.name, app.bundleID, app.kind } });
        if (std::ranges::any_of(running, [&](const Platform::RunningApplication& application) {
                return application.bundleIdentifier == app.bundleID;
            }))
            return app.name + " is open. Quit it first, then uninstall.";
    }
    if (app.isRemovedByItsManager()) {
        // For these only the data folder can be moved. Until measuring has finished it is unknown
        // whether there is one, so the answer is to allow; it is refused only once measured with
        // no leftovers. The guard is not asked about the application's own path in this branch.
        if (!app.isMeasured() || !app.leftovers.empty())
            return std::nullopt;
        return app.name + " is a " + managerName(app) + " app with no data folder to move to the Trash. "
            + "The app itself is removed with the software centre or “" + removalCommand(app) + "”.";
    }
    const SafetyGuard::Verdict verdict = safety.check(app.path);
    if (verdict.isAllowed())
        return std::nullopt;
    // Relies on the guard giving a reason with every verdict that is not allowed.
    return std::string(explanation(*verdict.reason));
}

std::optional<std::string> AppsModel::removalNote(const InstalledApp& app)
{
    if (!app.isRemovedByItsManager())
        return std::nullopt;
    return app.name + " is a " + managerName(app) + " app: remove it with the software centre or “"
        + removalCommand(app) + "”. Only its data folder can go to the Trash from here.";
}

QUrl AppsModel::iconSource(const InstalledApp& app)
{
    // AppImages take their icon through an image provider, which receives the path in the URL;
    // other kinds use an icon file on disk.
    if (app.kind == AppKind::appImage) {
        // Every byte of the path but the unreserved ones is escaped, so any name survives the URL.
        const QByteArray path = ModelText::exactBytes(app.path).toPercentEncoding();
        // A path /opt/My App ends up as %2Fopt%2FMy%20App, a single URL segment. Both values go in
        // with one arg call, which makes one pass, so the "%2" inside the escaped path is not
        // taken for a place marker.
        return QUrl(
            QStringLiteral("image://%1/%2").arg(QLatin1String(appImageIconProvider), QLatin1String(path)),
            QUrl::StrictMode);
    }
    return app.iconPath ? QUrl::fromLocalFile(QString::fromStdString(*app.iconPath)) : QUrl();
}

void AppsModel::sortBySize(std::vector<InstalledApp>& apps)
{
    // Largest total first; applications of equal size keep the order they had.
    std::ranges::stable_sort(apps, std::ranges::greater {}, &InstalledApp::totalBytes);
}

void AppsModel::setEnabled(bool enabled, const QByteArray& plistPath)
{
    // The bytes are turned back into the stored form of the path before comparing. If the item has
    // left the list since the view was drawn, nothing happens.
    const auto found = std::ranges::find(launchItems(), ModelText::path(plistPath), &LaunchItem::plistPath);
    if (found != launchItems().end())
        setEnabled(enabled, *found);
}

QString AppsModel::uninstallBlockReason(const QByteArray& appPath) const
{
    const auto found = std::ranges::find(apps(), ModelText::path(appPath), &InstalledApp::path);
    // Before the first load there is no guard to ask, so the answer is a refusal, the same as for
    // an unknown path. Empty text means that uninstalling is allowed.
    if (found == apps().end() || !m_safety)
        return QStringLiteral("This app isn't in the list of installed apps.");
    return ModelText::display(uninstallBlockReason(*found, *m_safety).value_or(""));
}

void AppsModel::setTab(Tab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

void AppsModel::setSelectedPath(std::optional<std::string> path)
{
    if (path == m_selectedPath)
        return;
    m_selectedPath = std::move(path);
    Q_EMIT selectedPathChanged();
    // Follows the new selection at once; clearing the selection empties the list.
    refreshSelectedLeftovers();
}

void AppsModel::refreshSelectedLeftovers()
{
    // With no selection the search is skipped and the end iterator stands in, so "nothing
    // selected" and "not in the list" both lead to an empty list.
    const auto found
        = m_selectedPath ? std::ranges::find(apps(), *m_selectedPath, &InstalledApp::path) : apps().end();
    (void)m_selectedLeftovers.assign(found == apps().end() ? std::vector<Leftover> {} : found->leftovers);
}

// Adds up the known sizes, so the total is a lower bound: 4096, unknown and 8192 give 12288.
std::uint64_t AppsModel::orphanBytes() const
{
    std::uint64_t total = 0;
    for (const Leftover& orphan : orphans())
        total += allocatedOrZero(orphan);
    return total;
}

void AppsModel::setLaunchItemError(std::optional<std::string> error)
{
    // Setting the same text again sends no signal, so a repeat of the same failure is not
    // announced twice.
    if (error == m_launchItemError)
        return;
    m_launchItemError = std::move(error);
    Q_EMIT launchItemErrorChanged();
}

void AppsModel::setIsLoading(bool isLoading)
{
    if (isLoading == m_isLoading)
        return;
    m_isLoading = isLoading;
    Q_EMIT isLoadingChanged();
}

void AppsModel::setMeasuredCount(int count)
{
    if (count == m_measuredCount)
        return;
    m_measuredCount = count;
    Q_EMIT measuredCountChanged();
}

void AppsModel::setIsCheckingUpdates(bool isChecking)
{
    if (isChecking == m_isCheckingUpdates)
        return;
    m_isCheckingUpdates = isChecking;
    Q_EMIT isCheckingUpdatesChanged();
}

QString AppsModel::tabTitle() const
{
    return ModelText::display(rawValue(m_tab));
}

void AppsModel::setTabTitle(const QString& title)
{
    // Text that matches no tab title leaves the current tab as it is.
    if (const auto tab = appsTabFromRaw(title.toStdString()))
        setTab(*tab);
}

QStringList AppsModel::tabTitles()
{
    QStringList titles;
    for (const auto& [tab, title] : tabTitleTable)
        titles.append(ModelText::display(title));
    return titles;
}

QByteArray AppsModel::selectedPathBytes() const
{
    return m_selectedPath ? ModelText::exactBytes(*m_selectedPath) : QByteArray();
}

void AppsModel::setSelectedPathBytes(const QByteArray& path)
{
    // Empty bytes clear the selection, mirroring selectedPathBytes, which gives empty bytes when
    // nothing is selected.
    setSelectedPath(path.isEmpty() ? std::nullopt : std::optional(ModelText::path(path)));
}

QString AppsModel::launchItemsLockReasonText() const
{
    // Empty text stands for "no reason", so a view can test the text alone.
    return m_launchItemsLockReason ? ModelText::display(*m_launchItemsLockReason) : QString();
}

QString AppsModel::launchItemErrorText() const
{
    return m_launchItemError ? ModelText::display(*m_launchItemError) : QString();
}

} // namespace spacehound
