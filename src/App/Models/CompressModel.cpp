/*
 * Keeps a queue of videos and photos and takes each path through classifying, estimating and
 * compressing. Slow work runs in jobs that get copies of the path and settings; their results come
 * back as callbacks that look the item up again by its path, so one whose item has left the queue
 * is dropped. Changes to an item go through setState or replaceItem, which swap the whole row and
 * raise itemsChanged, the signal behind the counts and totals. Video exports use one lane, while
 * estimates and photo encodes share another. Settings have to be stored before estimates are
 * requested, because each job copies them when it is handed over.
 */
#include "App/Models/CompressModel.hpp"

#include <algorithm>
#include <thread>

#include "App/Models/ModelText.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

using Item = CompressModel::Item;
using State = Item::State;

// Photo encodes each keep a few threads busy; half the processors keeps the machine responsive.
int encodeLimit()
{
    // hardware_concurrency may return 0 when the count is unknown, so the floor of 2 also covers
    // that: 0 gives 2, 2 gives 2, 16 gives 8.
    return static_cast<int>(std::max(2u, std::thread::hardware_concurrency() / 2));
}

// Calling an empty std::function throws, so each missing operation is filled in here once and the
// jobs can call any of them unchecked. A caller may replace a single operation and keep the rest.
CompressModel::Engine withDefaults(CompressModel::Engine engine)
{
    if (!engine.kind)
        engine.kind = &MediaCompressor::kind;
    if (!engine.estimatedVideoSize)
        engine.estimatedVideoSize = &MediaCompressor::estimatedVideoSize;
    if (!engine.estimatedImageSize)
        engine.estimatedImageSize = &MediaCompressor::estimatedImageSize;
    if (!engine.compressVideo)
        engine.compressVideo = &MediaCompressor::compressVideo;
    if (!engine.compressImage)
        engine.compressImage = &MediaCompressor::compressImage;
    return engine;
}

std::string_view caseName(State::Case kind)
{
    switch (kind) {
    case State::Case::compressing:
        return "compressing";
    case State::Case::done:
        return "done";
    case State::Case::failed:
        return "failed";
    case State::Case::ready:
        return "ready";
    case State::Case::estimating:
        return "estimating";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new case is left out.
    return "ready";
}

using ItemField = RowField<CompressModel, Item>;
// Ties each role and its name to a function that reads the value from one item. A new role needs
// its entry here as well as its enumerator.
constexpr ItemField itemFields[] = {
    { CompressModel::UrlRole, "url",
        [](const CompressModel&, const Item& item) { return QVariant(ModelText::exactBytes(item.url)); } },
    { CompressModel::DisplayPathRole, "displayPath",
        [](const CompressModel&, const Item& item) { return QVariant(ModelText::display(item.url)); } },
    { CompressModel::NameRole, "name",
        [](const CompressModel&, const Item& item) {
            return QVariant(ModelText::display(Paths::lastComponent(item.url)));
        } },
    { CompressModel::KindRole, "kind",
        [](const CompressModel&, const Item& item) {
            return QVariant(ModelText::display(rawValue(item.kind)));
        } },
    { CompressModel::OriginalSizeRole, "originalSize",
        [](const CompressModel&, const Item& item) { return QVariant::fromValue(item.originalSize); } },
    { CompressModel::EstimateRole, "estimate",
        [](const CompressModel&, const Item& item) {
            // An invalid QVariant keeps "no estimate" apart from an estimate of 0 bytes.
            return item.estimate ? QVariant::fromValue(*item.estimate) : QVariant();
        } },
    { CompressModel::StateRole, "state",
        [](const CompressModel&, const Item& item) {
            return QVariant(ModelText::display(caseName(item.state.kind)));
        } },
    { CompressModel::ProgressRole, "progress",
        [](const CompressModel&, const Item& item) { return QVariant(item.state.progress); } },
    { CompressModel::OutputRole, "output",
        [](const CompressModel&, const Item& item) {
            return QVariant(ModelText::exactBytes(item.state.output));
        } },
    { CompressModel::OutputNameRole, "outputName",
        [](const CompressModel&, const Item& item) {
            return QVariant(ModelText::display(Paths::lastComponent(item.state.output)));
        } },
    { CompressModel::SizeRole, "size",
        [](const CompressModel&, const Item& item) { return QVariant::fromValue(item.state.size); } },
    { CompressModel::MessageRole, "message",
        [](const CompressModel&, const Item& item) {
            return QVariant(ModelText::display(item.state.message));
        } },
};

// The bytes a copy at `path` takes on disk; 0 when it cannot be measured.
std::uint64_t allocatedSize(const std::string& path)
{
    const std::optional<ItemStats> stats = ItemInspector::stats(path);
    return stats ? stats->allocatedSize : 0;
}

} // namespace

// The paths of one call of add, handled one after the other.
struct CompressModel::Adding {
    // Shared by the callbacks of one add, so the position survives from one path to the next.
    // `next` already points past the path being looked at.
    std::vector<std::string> urls;
    std::size_t next = 0;
    std::function<void()> done;
};

CompressModel::CompressModel(QObject* parent)
    : CompressModel(Engine {}, parent)
{
}

CompressModel::CompressModel(Engine engine, QObject* parent)
    : QObject(parent)
    , m_engine(withDefaults(std::move(engine)))
    , m_items(*this, itemFields)
    , m_encodes(encodeLimit())
{
}

// The stop is requested before the waits, otherwise a long export would have to run to its end
// first. Photo encodes and estimates get no stop token, so those running are waited for in full.
CompressModel::~CompressModel()
{
    m_stop.request_stop();
    m_exports.waitForRunning();
    m_encodes.waitForRunning();
}

void CompressModel::add(std::vector<std::string> urls, std::function<void()> done)
{
    addNext(std::make_shared<Adding>(Adding { std::move(urls), 0, std::move(done) }));
}

// Handles one path and calls itself again once that path is queued or refused, which keeps the
// order of the list. For {a, a, b} with a and b media, the second a is skipped because the first
// is queued by then. A refused path is not queued, so listing it twice reports its name twice.
// With an empty list, or one already queued in full, `done` runs before add returns.
void CompressModel::addNext(const std::shared_ptr<Adding>& adding)
{
    while (adding->next < adding->urls.size() && isQueued(adding->urls[adding->next]))
        ++adding->next;
    if (adding->next == adding->urls.size()) {
        if (adding->done)
            adding->done();
        return;
    }
    const std::string url = adding->urls[adding->next++];
    runThenApply(
        m_poster.handle(),
        [kind = m_engine.kind, url] {
            Classified classified { kind(url) };
            // Only media files are measured; a refused file needs just its name.
            if (classified.kind)
                classified.allocatedSize = allocatedSize(url);
            return classified;
        },
        [this, adding, url](const Classified& classified) {
            queue(url, classified);
            addNext(adding);
        });
}

void CompressModel::queue(const std::string& url, const Classified& classified)
{
    if (!classified.kind) {
        std::vector<std::string> rejected = m_rejected;
        // Works on a copy, so that setRejected sees a difference and tells the observers.
        rejected.push_back(Paths::lastComponent(url));
        setRejected(std::move(rejected));
        return;
    }
    // Another add may have queued it while this one was looking at the file.
    if (isQueued(url))
        return;
    // Inserting at count() appends. The row must exist before estimate is called, since that finds
    // it by path.
    m_items.insert(
        count(), Item { url, *classified.kind, classified.allocatedSize, std::nullopt, State::ready() });
    Q_EMIT itemsChanged();
    estimate(url);
}

void CompressModel::estimate(const std::string& url)
{
    const int row = rowOf(url);
    if (row < 0)
        return;
    setState(row, State::estimating());
    const MediaKind kind = items()[static_cast<std::size_t>(row)].kind;
    // The job holds copies of the engine, preset and settings, so a change made while it waits or
    // runs does not reach it.
    m_encodes.run(
        [engine = m_engine, url, kind, preset = m_videoPreset,
            settings = m_imageSettings]() -> std::optional<std::uint64_t> {
            const auto bytes = kind == MediaKind::video ? engine.estimatedVideoSize(url, preset)
                                                        : engine.estimatedImageSize(url, settings);
            // The reason for a failed estimate is not kept; the item just ends up without one.
            if (!bytes)
                return std::nullopt;
            // A negative estimate becomes 0, as casting -1 to unsigned would give
            // 18446744073709551615 bytes.
            return static_cast<std::uint64_t>(std::max<std::int64_t>(*bytes, 0));
        },
        [this, url](std::optional<std::uint64_t> estimate) { applyEstimate(url, estimate); });
}

void CompressModel::reestimate(MediaKind kind)
{
    // The paths are collected first because estimate replaces rows in the list this loop walks.
    // Items in any other state, such as `estimating` or `done`, are passed over.
    std::vector<std::string> waiting;
    for (const Item& item : items()) {
        if (item.kind == kind && item.state == State::ready())
            waiting.push_back(item.url);
    }
    for (const std::string& url : waiting)
        estimate(url);
}

void CompressModel::compress(const std::string& url)
{
    const int row = rowOf(url);
    if (row < 0)
        return;
    // Set before the job is handed over: applyProgress and stillWanted both accept the item only
    // while it is `compressing`.
    setState(row, State::compressing(0));
    const MediaKind kind = items()[static_cast<std::size_t>(row)].kind;
    auto apply = [this, url](std::pair<Outcome, std::uint64_t> result) {
        applyOutcome(url, result.first, result.second);
    };
    // Photos report no progress, so they stay at `compressing` 0 until the outcome arrives. They
    // also run without a check that the item is still queued.
    if (kind == MediaKind::image) {
        m_encodes.run(
            [compressImage = m_engine.compressImage, url, settings = m_imageSettings] {
                Outcome outcome = compressImage(url, settings);
                // Measured inside the job to keep disk access with it, and before `outcome` is
                // moved from on the next line.
                const std::uint64_t size = outcome ? allocatedSize(outcome->path) : 0;
                return std::pair(std::move(outcome), size);
            },
            apply);
        return;
    }
    // An export that has not started when its item left the queue is not made.
    auto stillWanted = [this, url] {
        // Testing the state as well as the path matters when a file was removed and added again:
        // the new item starts as `ready`, and the old request must not export it.
        const int at = rowOf(url);
        return at >= 0 && items()[static_cast<std::size_t>(at)].state.kind == State::Case::compressing;
    };
    // The compressor calls this from the job, so the fraction is posted to the model's thread
    // rather than written to the row directly.
    MediaCompressor::ProgressCallback progress = [poster = m_poster.handle(), this, url](double fraction) {
        poster.post([this, url, fraction] { applyProgress(url, fraction); });
    };
    m_exports.run(
        [compressVideo = m_engine.compressVideo, url, preset = m_videoPreset, progress,
            stop = m_stop.get_token()] {
            Outcome outcome = compressVideo(url, preset, progress, stop);
            const std::uint64_t size = outcome ? allocatedSize(outcome->path) : 0;
            return std::pair(std::move(outcome), size);
        },
        apply, stillWanted);
}

void CompressModel::compressAll()
{
    // Gathered before any compress call, since each one changes the rows. Items still being
    // estimated are not `ready` and are left out.
    std::vector<std::string> waiting;
    for (const Item& item : items()) {
        if (item.state == State::ready())
            waiting.push_back(item.url);
    }
    for (const std::string& url : waiting)
        compress(url);
}

void CompressModel::remove(const std::string& url)
{
    removeWhere([&](const Item& item) { return item.url == url; });
}

void CompressModel::clearFinished()
{
    removeWhere([](const Item& item) { return item.state.kind == State::Case::done; });
}

// Filters a copy and compares sizes, so a call that matches nothing neither resets the rows nor
// raises a signal.
void CompressModel::removeWhere(const std::function<bool(const Item&)>& matches)
{
    std::vector<Item> kept = items();
    std::erase_if(kept, matches);
    if (kept.size() == items().size())
        return;
    m_items.reset(std::move(kept));
    Q_EMIT itemsChanged();
}

void CompressModel::applyEstimate(const std::string& url, std::optional<std::uint64_t> estimate)
{
    const int row = rowOf(url);
    if (row < 0)
        return;
    Item item = items()[static_cast<std::size_t>(row)];
    // Overwrites even with nothing, so a failed new estimate clears the one made with earlier
    // settings.
    item.estimate = estimate;
    // A compression that started meanwhile keeps its state.
    if (item.state == State::estimating())
        item.state = State::ready();
    replaceItem(row, std::move(item));
}

void CompressModel::applyProgress(const std::string& url, double fraction)
{
    const int row = rowOf(url);
    // A report that comes after the outcome must not make a finished item look busy again.
    if (row < 0 || items()[static_cast<std::size_t>(row)].state.kind != State::Case::compressing)
        return;
    setState(row, State::compressing(fraction));
}

// Ends a compression as `done` or `failed`. Unlike a progress report, an outcome is written
// whatever state the item is in by then.
void CompressModel::applyOutcome(const std::string& url, const Outcome& outcome, std::uint64_t size)
{
    const int row = rowOf(url);
    if (row < 0)
        return;
    setState(row,
        outcome ? State::done(outcome->path, size, outcome->shortCopy)
                : State::failed(outcome.error().description()));
}

// Linear search for the first match, -1 when there is none. Rows shift when items are removed, so
// callbacks keep the path and ask again instead of keeping a row number.
int CompressModel::rowOf(const std::string& url) const
{
    const auto found = std::ranges::find(items(), url, &Item::url);
    return found == items().end() ? -1 : static_cast<int>(found - items().begin());
}

void CompressModel::replaceItem(int row, Item item)
{
    m_items.replace(row, std::move(item));
    Q_EMIT itemsChanged();
}

// Changes only the state and carries over the rest, including the estimate. `row` must be valid;
// callers check rowOf first.
void CompressModel::setState(int row, Item::State state)
{
    Item item = items()[static_cast<std::size_t>(row)];
    item.state = std::move(state);
    replaceItem(row, std::move(item));
}

void CompressModel::setVideoPreset(VideoPreset preset)
{
    if (preset != m_videoPreset) {
        m_videoPreset = preset;
        Q_EMIT videoPresetChanged();
    }
    // Comes after the store, because estimate copies m_videoPreset into its job.
    reestimate(MediaKind::video);
}

void CompressModel::setImageSettings(const ImageSettings& settings)
{
    if (settings != m_imageSettings) {
        m_imageSettings = settings;
        Q_EMIT imageSettingsChanged();
    }
    reestimate(MediaKind::image);
}

void CompressModel::setRejected(std::vector<std::string> rejected)
{
    if (rejected == m_rejected)
        return;
    m_rejected = std::move(rejected);
    Q_EMIT rejectedChanged();
}

void CompressModel::addURLs(const QList<QUrl>& urls)
{
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        // URLs that are not local files are left out silently and do not show up among the refused
        // names.
        if (url.isLocalFile())
            paths.push_back(ModelText::path(url));
    }
    add(std::move(paths));
}

void CompressModel::addPath(const QByteArray& path)
{
    add({ ModelText::path(path) });
}

void CompressModel::compressPath(const QByteArray& path)
{
    compress(ModelText::path(path));
}

void CompressModel::removePath(const QByteArray& path)
{
    remove(ModelText::path(path));
}

bool CompressModel::isQueued(const QByteArray& path) const
{
    return isQueued(ModelText::path(path));
}

bool CompressModel::isQueued(const std::string& url) const
{
    return rowOf(url) >= 0;
}

std::uint64_t CompressModel::originalTotal() const
{
    std::uint64_t total = 0;
    for (const Item& item : items())
        total += item.originalSize;
    return total;
}

// A finished copy counts with its real size, everything else with its estimate if it has one.
std::uint64_t CompressModel::savings() const
{
    std::uint64_t total = 0;
    for (const Item& item : items()) {
        const std::optional<std::uint64_t> copy
            = item.state.kind == State::Case::done ? std::optional(item.state.size) : item.estimate;
        // The comparison keeps the unsigned subtraction from wrapping. Sources of 1000 and 900
        // with a finished copy of 400 and an estimate of 1200 give 600 + 0 = 600.
        if (copy && *copy < item.originalSize)
            total += item.originalSize - *copy;
    }
    return total;
}

bool CompressModel::hasReady() const
{
    return std::ranges::any_of(items(), [](const Item& item) { return item.state == State::ready(); });
}

bool CompressModel::hasDone() const
{
    // Compares only the case, since a `done` state also carries its copy's path and size and so
    // differs from item to item.
    return std::ranges::any_of(
        items(), [](const Item& item) { return item.state.kind == State::Case::done; });
}

QString CompressModel::videoPresetTitle() const
{
    return ModelText::display(rawValue(m_videoPreset));
}

void CompressModel::setVideoPresetTitle(const QString& title)
{
    // A title that matches no preset changes nothing and starts no estimates.
    if (const auto preset = videoPresetFromRaw(title.toStdString()))
        setVideoPreset(*preset);
}

QString CompressModel::imageFormatTitle() const
{
    return ModelText::display(rawValue(m_imageSettings.format));
}

void CompressModel::setImageFormatTitle(const QString& title)
{
    if (const auto format = imageFormatFromRaw(title.toStdString()))
        setImageSettings({ *format, m_imageSettings.quality });
}

void CompressModel::setImageQuality(double quality)
{
    setImageSettings({ m_imageSettings.format, quality });
}

QStringList CompressModel::videoPresetTitles()
{
    QStringList titles;
    for (const VideoPreset preset : VideoPresets::allCases)
        titles.append(ModelText::display(rawValue(preset)));
    return titles;
}

QStringList CompressModel::imageFormatTitles()
{
    QStringList titles;
    for (const ImageFormat format : ImageFormats::allCases)
        titles.append(ModelText::display(rawValue(format)));
    return titles;
}

QStringList CompressModel::rejectedNames() const
{
    QStringList names;
    for (const std::string& name : m_rejected)
        names.append(ModelText::display(name));
    return names;
}

} // namespace spacehound
