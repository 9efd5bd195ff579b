#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "App/Models/SerialWriter.hpp"
#include "AppInventory/AppInventoryService.hpp"
#include "AppInventory/LaunchItems.hpp"
#include "AppInventory/UpdateStatus.hpp"
#include "Platform/ProcFileSystem.hpp"
#include "Platform/URLSession.hpp"

namespace spacehound {

// The model behind the applications page and its four tabs: the installed applications (bundles, Flatpak
// and Snap applications, AppImages) with their support files, measured as they finish; the support files of
// applications that are gone; each application's update state; and the login items (autostart entries),
// which can be turned on or off. It also says why an application may not be uninstalled, and what of it
// uninstalling may move. Owned by the app model, on the main thread; listing, measuring, feeds and login
// items run off it, and whatever a replaced load reports is dropped. What the workers hand back (measured
// applications, update states) is applied in batches: all that arrived while the main thread was busy, at
// once, with one change signal, so that thousands of answers cost a few passes, not one each.
//
// Rows of `apps`: path (bytes), name, kind (Kind), bundleID (the Flatpak id, Snap name or AppImage path for
// those kinds), version, build, isApple, isAppStore, iconSource (a file URL; for an AppImage the image
// provider `appImageIconProvider`'s URL of its path, which reads the icon inside it; else empty),
// desktopEntry (the .desktop file that starts a Flatpak or Snap, bytes, else empty), isMeasured,
// allocatedSize (empty until measured), leftoverBytes, totalBytes, leftoverCount, canMoveAppToTrash (false
// for Flatpak and Snap), removalNote (how such an application is removed, else empty), update (UpdateState),
// updateText (the version, the failure, or "Updated by Flatpak"/"Updated by Snap"). Rows of `orphans` and
// `selectedLeftovers`: path (bytes), displayPath, name, location (raw value), place (the location's title),
// allocatedSize (empty without stats), startsUnchecked (launch agents and daemons). Rows of `launchItems`:
// plistPath (bytes), label, program, scope (raw value), scopeTitle, runAtLoad, keepAlive, isDisabled.
class AppsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString tab READ tabTitle WRITE setTabTitle NOTIFY tabChanged)
    Q_PROPERTY(QStringList tabs READ tabTitles CONSTANT)
    Q_PROPERTY(
        QByteArray selectedPath READ selectedPathBytes WRITE setSelectedPathBytes NOTIFY selectedPathChanged)
    Q_PROPERTY(QAbstractItemModel* apps READ appList CONSTANT)
    Q_PROPERTY(QAbstractItemModel* orphans READ orphanList CONSTANT)
    Q_PROPERTY(quint64 orphanBytes READ orphanBytes NOTIFY orphansChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int measuredCount READ measuredCount NOTIFY measuredCountChanged)
    Q_PROPERTY(bool isCheckingUpdates READ isCheckingUpdates NOTIFY isCheckingUpdatesChanged)
    Q_PROPERTY(QAbstractItemModel* selectedLeftovers READ selectedLeftoverList CONSTANT)
    Q_PROPERTY(QAbstractItemModel* launchItems READ launchItemList CONSTANT)
    Q_PROPERTY(QString launchItemError READ launchItemErrorText NOTIFY launchItemErrorChanged)
    // Why no login item can be switched (the user's autostart folder cannot be written); "" when they can.
    Q_PROPERTY(QString launchItemsLockReason READ launchItemsLockReasonText NOTIFY launchItemsChanged)

public:
    // The roles of its lists: the applications, the leftovers (the orphans and the selected application's),
    // and the login items.
    enum AppRole {
        AppPathRole = Qt::UserRole + 1,
        AppNameRole,
        AppKindRole,
        AppBundleIDRole,
        AppVersionRole,
        AppBuildRole,
        AppIsAppleRole,
        AppIsAppStoreRole,
        AppIconSourceRole,
        AppDesktopEntryRole,
        AppIsMeasuredRole,
        AppAllocatedSizeRole,
        AppLeftoverBytesRole,
        AppTotalBytesRole,
        AppLeftoverCountRole,
        AppCanMoveAppToTrashRole,
        AppRemovalNoteRole,
        AppUpdateRole,
        AppUpdateTextRole,
    };
    enum LeftoverRole {
        LeftoverPathRole = Qt::UserRole + 1,
        LeftoverDisplayPathRole,
        LeftoverNameRole,
        LeftoverLocationRole,
        LeftoverPlaceRole,
        LeftoverAllocatedSizeRole,
        LeftoverStartsUncheckedRole,
    };
    enum LaunchItemRole {
        LaunchItemPlistPathRole = Qt::UserRole + 1,
        LaunchItemLabelRole,
        LaunchItemProgramRole,
        LaunchItemScopeRole,
        LaunchItemScopeTitleRole,
        LaunchItemRunAtLoadRole,
        LaunchItemKeepAliveRole,
        LaunchItemIsDisabledRole,
    };

    // The page's tabs; the raw value is the title.
    enum class Tab { apps, leftovers, updates, loginItems };

    // How an application is installed (AppKind, for the views).
    enum class Kind { bundle, flatpak, snap, appImage };
    Q_ENUM(Kind)
    // An application's update state; `none` before it was asked for.
    enum class UpdateState {
        none,
        checking,
        upToDate,
        available,
        managedByAppStore,
        noFeed,
        updatedByManager,
        failed
    };
    Q_ENUM(UpdateState)

    static constexpr int measureLimit = 6; // applications measured at once
    // The views' image provider that reads an AppImage's icon from inside the file, given its path
    // percent-encoded.
    static constexpr const char* appImageIconProvider = "appimageicon";
    static constexpr int feedLimit = 6; // update feeds fetched at once

    // Where the model looks. Tests point it at a fixture machine.
    struct Environment {
        std::string home; // the user's home folder; Paths::home() when empty
        std::string systemRoot; // prefixed to "/Applications" and "/Library/…"; empty on a real system
        AppInventoryService::ApplicationLookup isKnownApplication; // the inventory's own when empty
        std::shared_ptr<const URLSession> session; // a default session when empty
        Platform::ProcFileSystem proc; // where running applications are found
    };

    explicit AppsModel(QObject* parent = nullptr);
    AppsModel(Environment environment, QObject* parent);
    // Waits for the autostart entries still being written.
    ~AppsModel() override;

    // Lists the applications (published at once, unmeasured), measures them a few at a time (each replacing
    // its row as it finishes), then finds the orphaned support files, and lists the login items beside it.
    // Without `force` only the first call of the run does anything; a forced load replaces a running one.
    void load(bool force, const SafetyGuard& safety);
    // Asks the feed of every application not made by Apple for its update state; nothing while a check
    // runs.
    Q_INVOKABLE void checkUpdates();
    // Turns a login item on or off, then lists the login items again, or tells why it failed in
    // launchItemError.
    void setEnabled(bool enabled, const LaunchItem& item);
    // Lists the login items again.
    Q_INVOKABLE void reloadLaunchItems();

    // Why the application cannot be uninstalled, or nothing when it can: it comes with the system, it is
    // open, or the safety guard refuses its bundle or AppImage. A Flatpak or Snap application itself is never
    // moved (only its data folder may be), so its own path is not judged; once measured without a data
    // folder it has nothing to move, and the reason says how it is removed. Reads the running processes and
    // the application's folder.
    [[nodiscard]] std::optional<std::string> uninstallBlockReason(
        const InstalledApp& app, const SafetyGuard& safety) const;
    // For a Flatpak or Snap application, the sentence that says uninstalling moves only its data folder and
    // how the application itself is removed; nothing for the kinds whose file or folder goes to the Trash.
    [[nodiscard]] static std::optional<std::string> removalNote(const InstalledApp& app);
    // The picture of the application for the views: its icon file, or for an AppImage the URL of
    // `appImageIconProvider` for its path; empty without one.
    [[nodiscard]] static QUrl iconSource(const InstalledApp& app);
    // Largest total first (bundle and support files); equal totals keep their order.
    static void sortBySize(std::vector<InstalledApp>& apps);

    // The page's actions, naming applications and login items by their exact path bytes.
    Q_INVOKABLE void setEnabled(bool enabled, const QByteArray& plistPath);
    // With the safety guard of the latest load; "" only when it may be uninstalled. An application that is
    // not in the list (none is before the first load) is never said to be free to go.
    Q_INVOKABLE QString uninstallBlockReason(const QByteArray& appPath) const;
    Q_INVOKABLE void dismissLaunchItemError() { setLaunchItemError(std::nullopt); }

    [[nodiscard]] Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    [[nodiscard]] const std::optional<std::string>& selectedPath() const { return m_selectedPath; }
    void setSelectedPath(std::optional<std::string> path);
    [[nodiscard]] const std::vector<InstalledApp>& apps() const { return m_apps.rows(); }
    [[nodiscard]] const std::vector<Leftover>& orphans() const { return m_orphans.rows(); }
    [[nodiscard]] std::uint64_t orphanBytes() const;
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] int measuredCount() const { return m_measuredCount; }
    [[nodiscard]] const std::unordered_map<std::string, UpdateStatus>& updates() const { return m_updates; }
    [[nodiscard]] bool isCheckingUpdates() const { return m_isCheckingUpdates; }
    [[nodiscard]] const std::vector<LaunchItem>& launchItems() const { return m_launchItems.rows(); }
    [[nodiscard]] const std::optional<std::string>& launchItemError() const { return m_launchItemError; }
    void setLaunchItemError(std::optional<std::string> error);

    [[nodiscard]] QString tabTitle() const;
    void setTabTitle(const QString& title);
    [[nodiscard]] static QStringList tabTitles();
    [[nodiscard]] QByteArray selectedPathBytes() const;
    void setSelectedPathBytes(const QByteArray& path);
    [[nodiscard]] QAbstractItemModel* appList() { return &m_apps; }
    [[nodiscard]] QAbstractItemModel* orphanList() { return &m_orphans; }
    [[nodiscard]] QAbstractItemModel* selectedLeftoverList() { return &m_selectedLeftovers; }
    [[nodiscard]] QAbstractItemModel* launchItemList() { return &m_launchItems; }
    [[nodiscard]] QString launchItemErrorText() const;
    [[nodiscard]] const std::optional<std::string>& launchItemsLockReason() const
    {
        return m_launchItemsLockReason;
    }
    [[nodiscard]] QString launchItemsLockReasonText() const;

Q_SIGNALS:
    void tabChanged();
    void selectedPathChanged();
    void appsChanged();
    void orphansChanged();
    void isLoadingChanged();
    void measuredCountChanged();
    void updatesChanged();
    void isCheckingUpdatesChanged();
    void launchItemsChanged();
    void launchItemErrorChanged();

private:
    void publishMeasured(std::uint64_t number, InstalledApp measured);
    // Applies what is waiting once the event loop has run what is queued now.
    void applyWaitingSoon();
    void applyWaiting();
    void applyWaitingMeasured();
    void applyWaitingUpdates();
    void setIsLoading(bool isLoading);
    void setMeasuredCount(int count);
    void setIsCheckingUpdates(bool isChecking);
    // The support files of the selected application, as its row now reads.
    void refreshSelectedLeftovers();
    [[nodiscard]] LaunchItems launchItemsService() const;

    Environment m_environment;
    Tab m_tab = Tab::apps;
    std::optional<std::string> m_selectedPath;
    std::unordered_map<std::string, UpdateStatus> m_updates; // read by the rows of m_apps
    RowFieldListModel<AppsModel, InstalledApp> m_apps;
    RowFieldListModel<AppsModel, Leftover> m_orphans;
    RowFieldListModel<AppsModel, Leftover> m_selectedLeftovers;
    bool m_isLoading = false;
    int m_measuredCount = 0;
    bool m_isCheckingUpdates = false;
    RowFieldListModel<AppsModel, LaunchItem> m_launchItems;
    std::optional<std::string> m_launchItemError;
    std::optional<std::string> m_launchItemsLockReason;
    bool m_hasLoaded = false;
    std::optional<SafetyGuard> m_safety; // of the latest load
    // What a replaced load reports is dropped.
    std::uint64_t m_loadNumber = 0;
    // Autostart entries being switched on or off, one at a time, finished before the model goes.
    SerialWriter m_launchItemWrites;
    // Handed back by the workers, not applied yet.
    std::vector<InstalledApp> m_measuredWaiting;
    std::vector<std::pair<std::string, UpdateStatus>> m_updatesWaiting;
    bool m_applyQueued = false;
    MainThreadPoster m_poster;
    BackgroundTask m_loadTask;
    BackgroundTask m_launchItemsTask;
};

[[nodiscard]] std::string_view rawValue(AppsModel::Tab tab);
[[nodiscard]] std::optional<AppsModel::Tab> appsTabFromRaw(std::string_view raw);

} // namespace spacehound
