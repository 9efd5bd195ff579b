/*
 * Runs the app model over a temporary home with a clock and an alarm that the fixture controls,
 * and changes the home, the Trash and the data folder from outside the program. A test waits for
 * `idle`, which joins the models' own states with a busy flag that spans a cleanup from staging to
 * its end. A cleanup cut short goes round the app model and writes its journal directly, and the
 * history is then reloaded.
 */
#include "HistoryFixture.hpp"

#include <unistd.h>

#include <QDir>
#include <QPointer>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/Shell/Staging.hpp"
#include "AppFixture.hpp"
#include "Persistence/CleanupJournal.hpp"
#include "SafetyGuard/OpenFilesSnapshot.hpp"
#include "SafetyGuard/SafetyGuard.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

namespace {

constexpr double secondsPerDay = 86400;

} // namespace

HistoryFixture::HistoryFixture()
    : FixtureHome(NameBytes::latin1)
    , m_now(systemClock()())
{
    write("Downloads/old-installer.zip", 300'000);
    write("Downloads/manual.pdf", 120'000);
    write("Documents/draft.txt", 40'000);
    write("Projects/site/build/bundle.js", 90'000);
    write("Projects/site/build/styles.css", 30'000);
    write(QString::fromLatin1("Documents/r\xE9sum\xE9.txt"), 20'000); // not UTF-8
    AppSettings().setHasCompletedOnboarding(true);
    AppModel::Options options;
    // Both lambdas use members of the fixture. m_app is declared last and so destroyed first,
    // while m_now and m_wake still exist.
    options.lasting.clock = [this] { return m_now; };
    // The requested delay is ignored and just the latest alarm is kept; passDays decides when it
    // goes off.
    options.lasting.sleep = [this](double, std::function<void()> wake) { m_wake = std::move(wake); };
    m_app = std::make_unique<AppModel>(std::move(options), nullptr);
    // `idle` is computed from several models, so their signals are passed on; without this a QML
    // binding would miss the change.
    for (const auto signal : { &ScanModel::phaseChanged, &ScanModel::treeChanged })
        connect(m_app->scan(), signal, this, &HistoryFixture::idleChanged);
    connect(m_app->cleanup(), &CleanupModel::isAnalyzingChanged, this, &HistoryFixture::idleChanged);
    connect(m_app->cleanupFlow(), &CleanupFlow::isCleaningChanged, this, &HistoryFixture::idleChanged);
}

HistoryFixture::~HistoryFixture() = default;

bool HistoryFixture::idle() const
{
    return !m_busy && m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning
        && !m_app->cleanup()->isAnalyzing() && !m_app->cleanupFlow()->isCleaning();
}

void HistoryFixture::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT idleChanged();
}

void HistoryFixture::write(const QString& relative, int bytes) const
{
    const std::string path = at(relative);
    test::makeFolder(Paths::parent(path));
    test::writeFile(path, std::string(static_cast<std::size_t>(bytes), 'h'));
}

void HistoryFixture::replaceWithLink(const QString& relative) const
{
    const std::string folder = at(relative);
    const std::string aside = folder + " (moved)";
    // The folder must leave its name free before the link can take it: Projects/site becomes
    // "Projects/site (moved)" and the link points there.
    if (::rename(folder.c_str(), aside.c_str()) != 0)
        qFatal("cannot move %s aside", folder.c_str());
    test::makeSymlink(aside, folder);
}

void HistoryFixture::cleanUp(const QStringList& relatives, const QString& source)
{
    // What the analysis staged by itself is not part of these cleanups.
    m_app->tray()->unstageAll();
    std::vector<std::string> paths;
    for (const QString& relative : relatives)
        paths.push_back(at(relative));
    // idle() reads no state of the staging, so without the flag it could be true before the
    // cleanup begins.
    setBusy(true);
    m_app->staging()->stage(
        paths, source.toStdString(), std::nullopt, std::nullopt, [self = QPointer(this)](int staged) {
            if (!self)
                return;
            // With nothing staged no cleanup follows, so the flag has to be cleared here.
            if (staged == 0) {
                self->setBusy(false);
                return;
            }
            self->m_app->cleanupFlow()->performCleanup([self] {
                if (self)
                    self->setBusy(false);
            });
        });
}

void HistoryFixture::cleanUpCutShort(const QStringList& relatives, const QString& source)
{
    std::vector<TrashRequest> requests;
    for (const QString& relative : relatives) {
        const std::string path = at(relative);
        requests.push_back(
            { path, ItemInspector::stats(path).value_or(ItemStats {}), ReclaimCategory::oldDownloads });
    }
    {
        // The inner block ends the journal object and the service before the reload below reads
        // the history.
        auto journal = CleanupJournal::begin(dataDirectory(), source.toStdString(), Date::now());
        if (!journal)
            qFatal("cannot begin a cleanup's journal");
        TrashService service(
            SafetyGuard(homePath(), "/nonexistent/Spacehound"), [] { return OpenFilesSnapshot::empty(); });
        if (service.trash(requests, source.toStdString(), {}, journal->get()).items.size() != requests.size())
            qFatal("the cleanup cut short did not move every item");
    }
    m_app->activity()->reload();
}

void HistoryFixture::emptyFromTrash(const QString& relative) const
{
    const std::string original = at(relative);
    for (const CleanupTransaction& cleanup : m_app->activity()->transactions()) {
        for (const TrashedItem& item : cleanup.items) {
            if (item.originalPath != original)
                continue;
            test::removeTree(item.trashPath);
            // The item lies at Trash/files/name, so two parents up is the Trash, and its record is
            // Trash/info/name.trashinfo. A record that is already gone is ignored.
            const std::string trash = Paths::parent(Paths::parent(item.trashPath));
            (void)::unlink((trash + "/info/" + Paths::lastComponent(item.trashPath) + ".trashinfo").c_str());
            return;
        }
    }
    qFatal("no moved item came from %s", original.c_str());
}

void HistoryFixture::scan()
{
    m_app->scanHome();
}

void HistoryFixture::scanFolder(const QString& relative)
{
    m_app->scanFolder(QByteArray::fromStdString(at(relative)));
}

void HistoryFixture::passDays(double days)
{
    // The clock moves before the alarm goes off, so the woken check sees the new time; 2 days add
    // 172800 seconds.
    m_now = m_now.addingSeconds(days * secondsPerDay);
    // Emptied before the call, since waking may ask for the next sleep and store a new alarm that
    // a later clear would lose. One call wakes one alarm at most.
    if (std::function<void()> wake = std::exchange(m_wake, {}))
        wake();
}

void HistoryFixture::damageSnapshotFiles() const
{
    const QDir folder(QString::fromStdString(dataDirectory() + "/Snapshots"));
    for (const QString& name : folder.entryList({ QStringLiteral("*.json.lzfse") }, QDir::Files)) {
        // The index is left intact, so what it says about the snapshots survives while their
        // contents do not.
        if (name != QLatin1String("index.json.lzfse"))
            test::writeFile(folder.filePath(name).toStdString(), "not a snapshot");
    }
}

void setUpViewTest(QQmlEngine&)
{
    publishAppFixture<HistoryFixture>("HistoryFixture", HomePlace::buildFolder);
}

} // namespace spacehound
