/*
 * Samples which applications are running on a worker thread and applies each reading to the model
 * through a poster. startSampling opens a stream on the monitor service, reduces every sample to a
 * set of bundle identifiers and posts it to applyReading, which updates the running set and then
 * asks refreshHistory for the shown application's points. A sampling number ties each posted
 * reading to the run that produced it, and stopSampling changes that number after joining the
 * thread. The history is fetched in a background task and shown only if the selected application
 * is still the same.
 */
#include "App/Models/AppUsageModel.hpp"

#include <pthread.h>

#include "App/Models/ModelText.hpp"
#include "AppInventory/AppInventoryService.hpp"
#include "Platform/RunningApplications.hpp"

namespace spacehound {

namespace {

using Point = AppUsageModel::Point;
using PointField = RowField<AppUsageModel, AppUsageModel::Point>;
constexpr PointField pointFields[] = {
    { AppUsageModel::PointDateRole, "date",
        [](const AppUsageModel&, const Point& point) { return QVariant(point.date.secondsSince1970); } },
    { AppUsageModel::PointCpuPercentRole, "cpuPercent",
        [](const AppUsageModel&, const Point& point) { return QVariant(point.cpuPercent); } },
    { AppUsageModel::PointMemoryBytesRole, "memoryBytes",
        [](const AppUsageModel&, const Point& point) { return QVariant::fromValue(point.memoryBytes); } },
};

} // namespace

AppUsageModel::AppUsageModel(
    std::shared_ptr<MonitorService> service, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_interval(interval)
    , m_history(*this, pointFields)
{
}

AppUsageModel::~AppUsageModel()
{
    stopSampling();
}

std::shared_ptr<MonitorService> AppUsageModel::makeMonitorService(
    const std::string& home, const std::string& systemRoot)
{
    // Only the inventory's listing is used, which consults no safety guard.
    auto inventory = std::make_shared<const AppInventoryService>(home, SafetyGuard(home, {}), systemRoot);
    SamplerSources sources;
    // The lambda takes its own copy of `proc`, because `sources` is moved into the service below.
    // The inventory is listed afresh on each call, so newly installed applications are recognised
    // without a restart.
    sources.runningApplications = [inventory, proc = sources.proc] {
        std::vector<Platform::ApplicationBundle> bundles;
        for (const InstalledApp& app : inventory->installedApps())
            bundles.push_back({ app.path, app.name, app.bundleID, app.kind });
        return Platform::runningApplications(proc, bundles);
    };
    return std::make_shared<MonitorService>(historyLimit, std::move(sources));
}

void AppUsageModel::startSampling()
{
    // A joinable thread means a run is already under way, and assigning over it would stop that
    // run and wait for it.
    if (m_sampler.joinable())
        return;
    setIsSampling(true);
    const std::uint64_t sampling = ++m_samplingNumber;
    auto apply
        = [this, sampling](std::set<std::string> running) { applyReading(sampling, std::move(running)); };
    // The thread works on its own copies of the service pointer, interval and poster handle, and
    // touches the model only through `apply`, which is posted.
    m_sampler = std::jthread([service = m_service, interval = m_interval, poster = m_poster.handle(), apply](
                                 std::stop_token stop) {
        ::pthread_setname_np(::pthread_self(), "SH usage");
        MonitorService::SampleStream stream = service->samples(interval);
        while (std::optional<SystemSample> reading = stream.next(stop)) {
            std::set<std::string> running;
            for (const ProcessSample& process : reading->apps) {
                // Processes without a bundle identifier are left out, and several processes of one
                // application collapse into one entry of the set.
                if (process.bundleIdentifier)
                    running.insert(*process.bundleIdentifier);
            }
            poster.post([apply, running = std::move(running)]() mutable { apply(std::move(running)); });
        }
    });
}

void AppUsageModel::stopSampling()
{
    if (m_sampler.joinable()) {
        m_sampler.request_stop();
        m_sampler.join();
        m_sampler = {};
    }
    // Joining ends the thread, but readings it posted earlier may still be queued. Raising the
    // number makes applyReading drop them: a reading from run 1 finds 2 here.
    ++m_samplingNumber;
    setIsSampling(false);
}

void AppUsageModel::applyReading(std::uint64_t sampling, std::set<std::string> running)
{
    if (sampling != m_samplingNumber)
        return;
    if (running != m_running) {
        m_running = std::move(running);
        Q_EMIT runningChanged();
    }
    // Runs even when the running set is unchanged, since each reading may add a point to the
    // history.
    refreshHistory();
}

void AppUsageModel::refreshHistory()
{
    if (!m_bundleID) {
        m_historyTask.cancel();
        if (m_history.assign({}))
            Q_EMIT historyChanged();
        return;
    }
    // A newer refresh replaces an older one still under way, so the history never steps back.
    const std::string id = *m_bundleID;
    m_historyTask.start([service = m_service, id](std::stop_token) { return service->history(id); },
        [this, id](std::vector<Point> points) {
            // The selection may have changed while the points were being fetched, so the result is
            // checked against the identifier it was requested for.
            if (m_bundleID == id && m_history.assign(std::move(points)))
                Q_EMIT historyChanged();
        });
}

void AppUsageModel::setBundleID(std::optional<std::string> bundleID)
{
    if (bundleID == m_bundleID)
        return;
    m_bundleID = std::move(bundleID);
    Q_EMIT bundleIDChanged();
    refreshHistory();
}

void AppUsageModel::setIsSampling(bool isSampling)
{
    if (isSampling == m_isSampling)
        return;
    m_isSampling = isSampling;
    Q_EMIT isSamplingChanged();
}

QStringList AppUsageModel::runningList() const
{
    // The identifiers come out in the set's sorted order, so the same applications give the same
    // list.
    QStringList list;
    for (const std::string& id : m_running)
        list.append(ModelText::display(id));
    return list;
}

QString AppUsageModel::bundleIDText() const
{
    return m_bundleID ? ModelText::display(*m_bundleID) : QString();
}

void AppUsageModel::setBundleIDText(const QString& bundleID)
{
    setBundleID(bundleID.isEmpty() ? std::nullopt : std::optional(bundleID.toStdString()));
}

bool AppUsageModel::isRunning(const QString& bundleID) const
{
    return m_running.contains(bundleID.toStdString());
}

} // namespace spacehound
