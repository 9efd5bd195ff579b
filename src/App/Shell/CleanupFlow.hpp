#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/BackgroundTask.hpp"
#include "App/Models/CleanupPlan.hpp"
#include "App/Models/StagedItem.hpp"
#include "Persistence/CleanupJournal.hpp"
#include "TrashService/TrashService.hpp"

namespace spacehound {

class CleanupModel;
class CleanupTray;
class DuplicatesModel;
class LastingSpaceModel;
class ScanModel;
class Staging;
class WindowState;

// An item the last cleanup moved to the Trash, as QML reads it.
struct CompletionItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QByteArray originalPath MEMBER originalPath CONSTANT)
    Q_PROPERTY(QString displayPath MEMBER displayPath CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(quint64 allocatedSize MEMBER allocatedSize CONSTANT)
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(bool isRestored MEMBER isRestored CONSTANT)

public:
    QString id;
    QByteArray originalPath; // exact bytes, to hand back unchanged
    QString displayPath;
    QString name;
    quint64 allocatedSize = 0;
    QString category; // the raw value
    bool isRestored = false;

    friend bool operator==(const CompletionItem&, const CompletionItem&) = default;
};

// An item the last cleanup left where it was, and why, as QML reads it.
struct CompletionSkip {
    Q_GADGET
    Q_PROPERTY(QByteArray path MEMBER path CONSTANT)
    Q_PROPERTY(QString displayPath MEMBER displayPath CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString reason MEMBER reason CONSTANT)
    Q_PROPERTY(QString category MEMBER category CONSTANT)

public:
    QByteArray path; // exact bytes, to hand back unchanged
    QString displayPath;
    QString name;
    QString reason;
    QString category; // the raw value

    friend bool operator==(const CompletionSkip&, const CompletionSkip&) = default;
};

// The last cleanup as QML reads it: its id, date (seconds since 1970), source, what it freed, what moved
// and what stayed. All empty while there is no completion.
struct CleanupCompletion {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(double date MEMBER date CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(quint64 totalBytes MEMBER totalBytes CONSTANT)
    Q_PROPERTY(QList<spacehound::CompletionItem> items MEMBER items CONSTANT)
    Q_PROPERTY(QList<spacehound::CompletionSkip> skipped MEMBER skipped CONSTANT)

public:
    QString id;
    double date = 0;
    QString source;
    quint64 totalBytes = 0;
    QList<CompletionItem> items;
    QList<CompletionSkip> skipped;

    friend bool operator==(const CleanupCompletion&, const CleanupCompletion&) = default;
};

// Moves what is staged to the Trash and puts it back: the cleanup plan the review shows and the move carries
// out, the cleanup's journal, the completion summary, undos, and the quit that waits for them. Made by the
// app model after the models it updates, so that it goes before them; its work is posted back through the
// app model's poster, so none of it runs once the app model is being destroyed.
class CleanupFlow : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(int cleaningDone READ cleaningDone NOTIFY cleaningProgressChanged)
    Q_PROPERTY(int cleaningTotal READ cleaningTotal NOTIFY cleaningProgressChanged)
    Q_PROPERTY(bool isUndoing READ isUndoing NOTIFY isUndoingChanged)
    Q_PROPERTY(int undoDone READ undoDone NOTIFY undoProgressChanged)
    Q_PROPERTY(int undoTotal READ undoTotal NOTIFY undoProgressChanged)
    Q_PROPERTY(bool isFinishing READ isFinishing NOTIFY isFinishingChanged)
    Q_PROPERTY(bool hasCompletion READ hasCompletion NOTIFY completionChanged)
    Q_PROPERTY(spacehound::CleanupCompletion completion READ completionMap NOTIFY completionChanged)

public:
    // The result of the last cleanup, shown in place of the review.
    struct CompletionSummary {
        CleanupTransaction transaction;
        // The history file could not take the cleanup (told once its write ended).
        bool notRecorded = false;

        friend bool operator==(const CompletionSummary&, const CompletionSummary&) = default;
    };

    // Requests handled so far and in all, of the running move to the Trash.
    struct CleaningProgress {
        int done = 0;
        int total = 0;

        friend bool operator==(const CleaningProgress&, const CleaningProgress&) = default;
    };

    // What the flow reads and updates, all owned by the app model and outliving this object.
    struct Context {
        WindowState* window = nullptr;
        Staging* staging = nullptr;
        ScanModel* scan = nullptr;
        CleanupModel* cleanup = nullptr;
        CleanupTray* tray = nullptr;
        DuplicatesModel* duplicates = nullptr;
        ActivityModel* activity = nullptr;
        LastingSpaceModel* lasting = nullptr;
        // Where the journals and the Trash's notes of moves are kept.
        std::string dataFolder;
        TrashService::OpenFiles openFiles;
        MainThreadPoster::Handle poster;
    };

    static constexpr const char* keptCopyTitle = "Kept one copy of each duplicate";
    static constexpr const char* keptCopyMessage
        = "Every copy of some files was staged. Spacehound unstaged one copy of each so nothing is lost.";
    static constexpr const char* severalPlaces = "several places";
    static constexpr const char* notRecordedTitle = "The cleanup couldn't be recorded";

    CleanupFlow(Context context, QObject* parent);
    // Waits for a move to the Trash that is under way and records it, so that even a quit that could not
    // wait for it (see requestQuit) never loses what went to the Trash from the history.
    ~CleanupFlow() override;

    // What moving the tray would do now: what moves and what it frees, and what stays so that one copy of
    // each duplicate does. Decided when first asked after the tray or the duplicate groups changed (then
    // cleanupPlanChanged comes first), so the review shows the very plan the move carries out.
    [[nodiscard]] const CleanupPlan& cleanupPlan();
    // Carries out the cleanup plan, once the copies of duplicates that are to stay were looked at off the
    // main thread (at once when no staged item is such a copy): the copies it keeps leave the tray (an
    // alert says so), then everything else staged moves to the Trash, each item recorded in the cleanup's
    // journal before it moves and checked, with the copies it leaves, right before; `done` runs once the
    // models are updated. Nothing while a move runs, with a tray that is (or becomes) empty, or when the
    // journal cannot be written (an alert says why); then `done` is not called.
    void performCleanup(std::function<void()> done);
    Q_INVOKABLE void performCleanup() { performCleanup(std::function<void()> {}); }
    // The one source all items share, or "several places".
    [[nodiscard]] static std::string sourceLabel(const std::vector<StagedItem>& items);
    // The message of the alert that says one copy of each duplicate stayed, when `folders` (staged
    // folders that held a copy to keep) left the tray with it.
    [[nodiscard]] static std::string keptCopyMessageFor(const std::vector<std::string>& folders);
    Q_INVOKABLE void dismissCompletion();
    // Puts a whole cleanup back, with its progress in undoDone and undoTotal; `done` gets what came back
    // and what did not, with why.
    void undo(
        const CleanupTransaction& transaction, std::function<void(ActivityModel::PutBackOutcome)> done = {});
    // Puts one item back; `done` gets whether it came back.
    void undoItem(
        const TrashedItem& item, const CleanupTransaction& transaction, std::function<void(bool)> done = {});
    // The history's and the completion sheet's buttons, naming cleanups and items by id.
    Q_INVOKABLE void undoCleanup(const QString& transactionID);
    Q_INVOKABLE void undoCleanupItem(const QString& transactionID, const QString& itemID);

    // Quitting. A move to the Trash or back, or the writing of its record, that is under way is never cut
    // short by a quit: asked to quit then, the flow answers false, shows that it is finishing, and signals
    // readyToQuit once that work is done. True when the program may quit now.
    Q_INVOKABLE bool requestQuit();
    // Work that a quit must wait for is under way.
    [[nodiscard]] bool isBusy() const;

    [[nodiscard]] bool isCleaning() const { return m_isCleaning; }
    [[nodiscard]] const CleaningProgress& cleaningProgress() const { return m_cleaningProgress; }
    [[nodiscard]] int cleaningDone() const { return m_cleaningProgress.done; }
    [[nodiscard]] int cleaningTotal() const { return m_cleaningProgress.total; }
    [[nodiscard]] bool isUndoing() const { return m_undosRunning > 0; }
    [[nodiscard]] int undoDone() const { return m_undoProgress.done; }
    [[nodiscard]] int undoTotal() const { return m_undoProgress.total; }
    [[nodiscard]] bool isFinishing() const { return m_isFinishing; }
    [[nodiscard]] const std::optional<CompletionSummary>& completion() const { return m_completion; }
    [[nodiscard]] bool hasCompletion() const { return m_completion.has_value(); }
    [[nodiscard]] CleanupCompletion completionMap() const;

Q_SIGNALS:
    void isCleaningChanged();
    void cleaningProgressChanged();
    void completionChanged();
    void isUndoingChanged();
    void undoProgressChanged();
    void isFinishingChanged();
    // The cleanup plan must be decided again: the tray or the duplicate groups changed.
    void cleanupPlanChanged();
    // Items of an undo came back: what they hold may be suggested again.
    void itemsCameBack();
    // A quit asked for while work was under way may go ahead now.
    void readyToQuit();

private:
    struct Run;
    struct Job;
    struct Outcome;

    [[nodiscard]] std::shared_ptr<TrashService> makeTrashService() const;
    void finishCleanup(const std::vector<StagedItem>& submitted, const CleanupTransaction& transaction,
        std::shared_ptr<CleanupJournal> journal);
    // On the pool: begins the cleanup's journal, then moves the requests, each told to the journal first.
    [[nodiscard]] static Outcome runCleanup(const Job& job, const TrashService::Progress& progress);
    void cleanupCouldNotStart(const Error& error);
    void historyWritten(const UUID& transaction, bool written, std::shared_ptr<CleanupJournal> journal);
    void keepOneCopyOfEachDuplicate(const CleanupPlan& plan);
    void forgetCleanupPlan();
    [[nodiscard]] PathSelection stagedPaths() const;
    // performCleanup once the copies that are to stay were looked at.
    void moveCleanupPlan(std::function<void()> done);
    [[nodiscard]] std::unordered_map<std::string, std::string> ruleIDs(
        const std::vector<std::string>& movedPaths) const;
    void afterPutBack(const std::vector<std::string>& restoredPaths);
    [[nodiscard]] std::optional<CleanupTransaction> shownTransaction(const QString& transactionID) const;
    void setIsCleaning(bool cleaning);
    void setCleaningProgress(CleaningProgress progress);
    void setCompletion(std::optional<CompletionSummary> completion);
    void setUndoProgress(CleaningProgress progress);
    void undoEnded();
    // After work a quit waits for: quits if one was asked for and nothing else is under way.
    void quitIfFinished();

    Context m_context;
    std::optional<CleanupPlan> m_cleanupPlan;
    bool m_isCleaning = false;
    CleaningProgress m_cleaningProgress;
    std::optional<CompletionSummary> m_completion;
    // The move to the Trash under way, if any.
    std::shared_ptr<Run> m_run;
    // A cleanup asked for whose copies to keep are being looked at, before it moves anything.
    bool m_isPreparing = false;
    int m_undosRunning = 0;
    CleaningProgress m_undoProgress;
    int m_recordsBeingWritten = 0;
    bool m_isFinishing = false;
};

} // namespace spacehound
