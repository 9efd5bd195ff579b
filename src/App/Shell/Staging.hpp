#pragma once

#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/StagedItem.hpp"
#include "CleanupRules/CleanupCandidate.hpp"
#include "SafetyGuard/SafetyGuard.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

class AppSettings;
class CleanupModel;
class CleanupTray;
class DuplicatesModel;
class WindowState;

// Puts items into the cleanup tray: the pages' picks, checked with the safety guard and measured off the
// main thread, and the suggestions page's switches. Every refusal of one call is told in one alert. Made by
// the app model, which hands it the models it stages into and reads; its work is posted back through the
// app model's poster, so none of it runs once the app model is being destroyed.
class Staging : public QObject {
    Q_OBJECT

public:
    // What staging reads and writes, all owned by the app model and outliving this object.
    struct Context {
        WindowState* window = nullptr;
        AppSettings* settings = nullptr;
        CleanupTray* tray = nullptr;
        DuplicatesModel* duplicates = nullptr;
        CleanupModel* cleanup = nullptr;
        // The running program's file, which no guard lets go.
        std::string appBundlePath;
        MainThreadPoster::Handle poster;
    };

    static constexpr const char* suggestionsSource = "Suggestions";
    static constexpr const char* duplicatesSource = "Duplicates";

    Staging(Context context, QObject* parent);
    ~Staging() override;

    // The tray's item for a suggestion.
    [[nodiscard]] static StagedItem suggestionItem(const CleanupCandidate& candidate);

    // A guard for one check or run: the home folder, the program itself and the excluded folders as the
    // settings hold them now.
    [[nodiscard]] SafetyGuard makeGuard() const;
    // Asks that guard about `path` off the main thread (it looks at the item and its folder, which may sit
    // on a slow or hung disk); `done` gets the verdict on the main thread, unless the app model went away.
    void checkSafety(const std::string& path, std::function<void(SafetyGuard::Verdict)> done);
    // Checks each path with the safety guard, measures it and stages it; every refusal of the call is told
    // in one alert. `done` gets the number of items handed to the tray.
    void stage(const std::vector<std::string>& paths, const std::string& source,
        std::optional<ReclaimCategory> category = std::nullopt,
        std::optional<std::string> note = std::nullopt, std::function<void(int)> done = {});
    // The same for a page: paths as exact bytes.
    Q_INVOKABLE void stagePaths(const QVariantList& paths, const QString& source);
    void stageDuplicates(const std::vector<std::string>& paths, std::function<void(int)> done = {});
    // Stages the copies, then opens the review unless an alert is up.
    void stageDuplicatesAndReview(const std::vector<std::string>& paths, std::function<void()> done = {});
    Q_INVOKABLE void stageDuplicatePaths(const QVariantList& paths, bool thenReview);
    void toggleStaged(const CleanupCandidate& candidate);
    void setStaged(const std::vector<CleanupCandidate>& candidates, bool staged);
    // The suggestions page's switches, naming candidates of the current analysis by path.
    Q_INVOKABLE void toggleStagedPath(const QByteArray& path);
    Q_INVOKABLE void setStagedPaths(const QVariantList& paths, bool staged);
    // Opens the review, or the suggestions page when nothing is staged.
    Q_INVOKABLE void requestCleanup();

private:
    struct Run;

    void stageNext(const std::shared_ptr<Run>& run);
    void finishStaging(const Run& run);
    [[nodiscard]] ReclaimCategory stagingCategory(const std::string& path) const;
    [[nodiscard]] std::optional<CleanupCandidate> candidateAt(const std::string& path) const;

    Context m_context;
};

} // namespace spacehound
