#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/SharedRefresh.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// Only declared: a change to one model rebuilds what uses that model, not everything that reaches the app
// model. Code that calls into a model includes its header; AppModelOptions.hpp defines the options.
class AccessModel;
class ActivityModel;
class AppSettings;
class AppUsageModel;
class AppsModel;
class BreakdownModel;
class CleanupFlow;
class CleanupModel;
class CleanupTray;
class CompressModel;
class DuplicatesModel;
class FieldGuide;
class FindModel;
class LastingSpaceModel;
class ScanModel;
class ScanTree;
class Staging;
class WindowState;
struct CleanupAnalysis;
struct CleanupTransaction;
struct Error;
struct ScanTarget;

// The one object the whole program shares and the views read: it owns one instance of every feature model
// for the run, the window's state (the page shown, the sheets, the alert) that its flows write, the staging
// into the cleanup tray, and the cleanup with its undo and the quit that waits for them; it runs the flows
// that join the models: the start, scan, analysis and the end of onboarding. Created once in main(), on the
// main thread; every flow runs there, its file work on the blocking-I/O pool.
class AppModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("App/Models/ActivityModel.hpp")
    Q_MOC_INCLUDE("App/Models/AppUsageModel.hpp")
    Q_MOC_INCLUDE("App/Models/AppsModel.hpp")
    Q_MOC_INCLUDE("App/Models/BreakdownModel.hpp")
    Q_MOC_INCLUDE("App/Models/CleanupModel.hpp")
    Q_MOC_INCLUDE("App/Models/CleanupTray.hpp")
    Q_MOC_INCLUDE("App/Models/CompressModel.hpp")
    Q_MOC_INCLUDE("App/Models/DuplicatesModel.hpp")
    Q_MOC_INCLUDE("App/Models/FindModel.hpp")
    Q_MOC_INCLUDE("App/Models/LastingSpaceModel.hpp")
    Q_MOC_INCLUDE("App/Models/ScanModel.hpp")
    Q_MOC_INCLUDE("App/Shell/AccessModel.hpp")
    Q_MOC_INCLUDE("App/Shell/AppSettings.hpp")
    Q_MOC_INCLUDE("App/Shell/CleanupFlow.hpp")
    Q_MOC_INCLUDE("App/Shell/Staging.hpp")
    Q_MOC_INCLUDE("App/Shell/WindowState.hpp")
    Q_PROPERTY(spacehound::WindowState* window READ window CONSTANT)
    Q_PROPERTY(spacehound::Staging* staging READ staging CONSTANT)
    Q_PROPERTY(spacehound::CleanupFlow* cleanupFlow READ cleanupFlow CONSTANT)
    Q_PROPERTY(spacehound::AppSettings* settings READ settings CONSTANT)
    Q_PROPERTY(spacehound::ScanModel* scan READ scan CONSTANT)
    Q_PROPERTY(spacehound::CleanupModel* cleanup READ cleanup CONSTANT)
    Q_PROPERTY(spacehound::CleanupTray* tray READ tray CONSTANT)
    Q_PROPERTY(spacehound::DuplicatesModel* duplicates READ duplicates CONSTANT)
    Q_PROPERTY(spacehound::AppsModel* apps READ apps CONSTANT)
    Q_PROPERTY(spacehound::AppUsageModel* appUsage READ appUsage CONSTANT)
    Q_PROPERTY(spacehound::CompressModel* compress READ compress CONSTANT)
    Q_PROPERTY(spacehound::FindModel* find READ find CONSTANT)
    Q_PROPERTY(spacehound::ActivityModel* activity READ activity CONSTANT)
    Q_PROPERTY(spacehound::LastingSpaceModel* lasting READ lasting CONSTANT)
    Q_PROPERTY(spacehound::BreakdownModel* breakdown READ breakdown CONSTANT)
    Q_PROPERTY(spacehound::AccessModel* access READ access CONSTANT)
    Q_PROPERTY(QVariant autoStagedAnalysis READ autoStagedAnalysisValue NOTIFY autoStagedAnalysisChanged)

public:
    // Where the model keeps and finds things (AppModelOptions.hpp).
    struct Options;

    static constexpr const char* notAFolderTitle = "Spacehound scans folders and disks";
    static constexpr const char* notAFolderMessage = "Drop a folder or a disk to see what's inside.";
    static constexpr const char* cutShortTitle = "The last cleanup was cut short";
    static constexpr const char* trayNotSavedTitle = "The staged items couldn't be saved";
    // A cleanup that ended but whose history write failed, recorded at the next start from its journal.
    static constexpr const char* savedLateTitle = "The last cleanup is in History now";
    static constexpr const char* savedLateTitles = "The last cleanups are in History now";

    // Builds every model in order, loads the tray and, in the background, the history, then either shows
    // onboarding or runs a first analysis.
    explicit AppModel(QObject* parent = nullptr);
    AppModel(Options options, QObject* parent);
    // The cleanup flow, made last but one, waits for a move to the Trash under way and records it.
    ~AppModel() override;

    // The models, made once and kept for the model's life.
    [[nodiscard]] WindowState* window() const { return m_window.get(); }
    // Staging into the tray, and the safety guard every check and run uses.
    [[nodiscard]] Staging* staging() const { return m_staging.get(); }
    // The cleanup with its journal, undo, and the quit that waits for them.
    [[nodiscard]] CleanupFlow* cleanupFlow() const { return m_cleanupFlow.get(); }
    [[nodiscard]] AppSettings* settings() const { return m_settings.get(); }
    [[nodiscard]] ScanModel* scan() const { return m_scan.get(); }
    [[nodiscard]] CleanupModel* cleanup() const { return m_cleanup.get(); }
    [[nodiscard]] CleanupTray* tray() const { return m_tray.get(); }
    [[nodiscard]] DuplicatesModel* duplicates() const { return m_duplicates.get(); }
    [[nodiscard]] AppsModel* apps() const { return m_apps.get(); }
    [[nodiscard]] AppUsageModel* appUsage() const { return m_appUsage.get(); }
    [[nodiscard]] CompressModel* compress() const { return m_compress.get(); }
    [[nodiscard]] FindModel* find() const { return m_find.get(); }
    [[nodiscard]] ActivityModel* activity() const { return m_activity.get(); }
    [[nodiscard]] LastingSpaceModel* lasting() const { return m_lasting.get(); }
    [[nodiscard]] BreakdownModel* breakdown() const { return m_breakdown.get(); }
    [[nodiscard]] AccessModel* access() const { return m_access.get(); }
    // The field guide of the run, for the home folder the model was made in: the one every page and the
    // views' texts read.
    [[nodiscard]] const FieldGuide& fieldGuide() const { return *m_fieldGuide; }

    // Scan and analysis.

    // A folder or disk handed in from outside (a drop, the open panel, the command line): scans it, or
    // raises the not-a-folder alert for anything else. What it is, is found out off the main thread (it may
    // lie on a slow or hung disk); a later hand-in replaces one not yet answered.
    void open(const std::string& path);
    Q_INVOKABLE void open(const QUrl& url);
    Q_INVOKABLE void openPath(const QByteArray& path);
    // Scans `target`, or the default target of the settings.
    void scan(const std::optional<ScanTarget>& target);
    Q_INVOKABLE void scanDefaultTarget();
    Q_INVOKABLE void scanHome();
    Q_INVOKABLE void scanWholeMac();
    Q_INVOKABLE void scanFolder(const QByteArray& path);
    // The target of the last scan started, else the default one.
    Q_INVOKABLE void scanAgain();
    // Runs the rules over `tree`, else the current scan's tree, else without a tree.
    void analyze(std::shared_ptr<const ScanTree> tree);
    Q_INVOKABLE void analyze() { analyze(nullptr); }
    // Stages the analysis's preselected candidates that are not report-only, once per analysis date.
    void autoStage(const CleanupAnalysis& analysis);
    // Marks onboarding done and closes its sheet; then, with `startScan`, scans the default target unless a
    // scan was started while the sheet showed (that one is kept), and without it analyses.
    Q_INVOKABLE void finishOnboarding(bool startScan);
    // The duplicates page's search over the current tree, with the guard and the minimum size of the
    // settings; nothing without a tree.
    Q_INVOKABLE void findDuplicates();
    // The applications page's load, with the guard of the settings; without `force` only the first one.
    Q_INVOKABLE void loadApplications(bool force);
    // The breakdown page's measurement, reusing the current tree.
    Q_INVOKABLE void measureBreakdown();

    // Volumes.

    // The startup disk (the volume of "/"): read as the model is made, so the first frame shows it, and
    // again by refreshStartupDisk; absent when it cannot be read, never the figures of an older read.
    [[nodiscard]] const std::optional<VolumeInfo>& startupDisk() const { return m_startupDisk; }
    // Its name, or the name of a volume without one when it cannot be read.
    [[nodiscard]] std::string startupDiskName() const;
    // The mounted volumes of the last refreshVolumes, the startup disk among them; empty before it ends.
    [[nodiscard]] const std::vector<VolumeInfo>& mountedVolumes() const { return m_mountedVolumes; }
    // Read again off the main thread (a network mount may hang), each on its own so that a hung mount
    // never holds the startup disk back; startupDiskChanged and mountedVolumesChanged follow what changed.
    // Asks made together cost one read; one made while a read runs gets a read of its own after it.
    void refreshStartupDisk() { m_startupDiskRead.request(); }
    void refreshVolumes() { m_volumesRead.request(); }

    // Auto-staging.

    [[nodiscard]] const std::optional<Date>& autoStagedAnalysis() const { return m_autoStagedAnalysis; }

    // Seconds since 1970, or null.
    [[nodiscard]] QVariant autoStagedAnalysisValue() const;

Q_SIGNALS:
    void autoStagedAnalysisChanged();
    void startupDiskChanged();
    void mountedVolumesChanged();

private:
    // Clears what a killed run left in the data folder off the main thread, then loads the tray and the
    // history from it.
    void clearLeftoversThenLoad();
    void loadHistory();
    // Tells what the loads of the records found (cleanups cut short, damaged or unusable files) once the
    // tray, the history and the regrowth records have all loaded.
    void tellWhatTheLoadFoundOnceLoaded();
    void tellWhatTheLoadFound();
    // A save of the tray failed (the first of a run of failures).
    void trayNotSaved(const Error& error);
    // The alert's words for cleanups recorded from their journals: those cut short, and those that ended
    // but whose history could not be written then.
    [[nodiscard]] static std::string cutShortMessage(const std::vector<CleanupTransaction>& cutShort);
    [[nodiscard]] static std::string savedLateMessage(const std::vector<CleanupTransaction>& ended);
    void startUp();
    void scanFinished(std::shared_ptr<const ScanTree> tree);
    void openFolder(const std::string& folder);
    void setAutoStagedAnalysis(std::optional<Date> date);
    void setStartupDisk(std::optional<VolumeInfo> disk);
    void setMountedVolumes(std::vector<VolumeInfo> volumes);

    std::unique_ptr<const Options> m_options;
    std::shared_ptr<const FieldGuide> m_fieldGuide; // shared with the breakdown's measurements
    std::unique_ptr<WindowState> m_window;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<ScanModel> m_scan;
    std::unique_ptr<CleanupModel> m_cleanup;
    std::unique_ptr<CleanupTray> m_tray;
    std::unique_ptr<DuplicatesModel> m_duplicates;
    std::unique_ptr<AppsModel> m_apps;
    std::unique_ptr<AppUsageModel> m_appUsage;
    std::unique_ptr<CompressModel> m_compress;
    std::unique_ptr<FindModel> m_find;
    std::unique_ptr<ActivityModel> m_activity;
    std::unique_ptr<LastingSpaceModel> m_lasting;
    std::unique_ptr<BreakdownModel> m_breakdown;
    std::unique_ptr<AccessModel> m_access;
    // After the models it stages into and reads, so that it goes before them.
    std::unique_ptr<Staging> m_staging;
    // After everything it updates, so that it goes before them: its destructor records a move to the Trash
    // still under way into the models and the history.
    std::unique_ptr<CleanupFlow> m_cleanupFlow;
    // Whether a scan was started since the onboarding sheet was raised; finishing it then keeps that scan.
    bool m_scanStartedDuringOnboarding = false;
    std::optional<Date> m_autoStagedAnalysis;
    int m_loadsToTell = 0;
    BackgroundTask m_opening;
    std::optional<VolumeInfo> m_startupDisk;
    std::vector<VolumeInfo> m_mountedVolumes;
    SharedRefresh<std::optional<VolumeInfo>> m_startupDiskRead;
    SharedRefresh<std::vector<VolumeInfo>> m_volumesRead;
    // Last, so it goes first: nothing posted back from the pool runs once the model is being destroyed.
    MainThreadPoster m_poster;
};

} // namespace spacehound
