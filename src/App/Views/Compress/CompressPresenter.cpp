/*
 * Turns the compress model into texts, flags and settings that a view can show, and passes the
 * user's actions back to it. setApp() does the wiring; from then on the model's signals are
 * relayed as the presenter's own, while the queue and suggestion lists follow the model.
 * Suggestions come from a search of the scanned tree, started only while the view is shown.
 * Staging the original of a finished file waits for a confirmation when its copy is short, and
 * that open question is held as a path and looked up again when needed.
 */
#include "CompressPresenter.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/CompressModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/CompressTexts.hpp"
#include "App/Views/AppBinding.hpp"
#include "MediaCompress/MediaCompressor.hpp"
#include "MediaCompress/MediaTypeTable.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// Reads the bytes as UTF-8. The refusal notice and the short copy message go through
// ModelText::display instead.
QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// URLs that are not local files are dropped without notice, so the result may be shorter than the
// input, or empty.
std::vector<std::string> pathsOf(const QList<QUrl>& urls)
{
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        // A file URL's path as the exact bytes it names: percent escapes decoded, never through a text
        // encoding, so a name that is not UTF-8 reaches the compressor as it is on disk.
        if (url.isLocalFile())
            paths.push_back(
                ModelText::path(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())));
    }
    return paths;
}

// The waiting copies are estimated again whenever a setting is written, so a slider dragged across
// several steps keeps only the values on its steps.
double onStep(double quality)
{
    // NaN would pass through the rounding and the clamp unchanged, since every comparison with it
    // is false.
    if (std::isnan(quality))
        quality = CompressPresenter::maximumQuality;
    // Counts whole steps from the minimum, not from zero. With a minimum of 0.3 and a step of 0.1,
    // for example, 0.47 is 1.7 steps, which rounds to 2 and gives 0.5.
    const double steps
        = std::round((quality - CompressPresenter::minimumQuality) / CompressPresenter::qualityStep);
    const double snapped = CompressPresenter::minimumQuality + steps * CompressPresenter::qualityStep;
    // Clamped after snapping, because rounding up near the top can land beyond the maximum when
    // the range is not a whole number of steps.
    return std::clamp(snapped, CompressPresenter::minimumQuality, CompressPresenter::maximumQuality);
}

// The photo formats' tabs, titled without symbols.
std::vector<TabRow> photoFormatRows()
{
    std::vector<TabRow> rows;
    for (const QString& title : CompressModel::imageFormatTitles())
        rows.push_back({ title.toUtf8(), title, QString() });
    return rows;
}

} // namespace

CompressPresenter::CompressPresenter(QObject* parent)
    : QObject(parent)
    , m_photoFormatTabs(photoFormatRows(), this)
{
}

void CompressPresenter::setApp(AppModel* app)
{
    // Returning here when nothing was taken keeps the connections below from being made twice.
    if (!takeApp(m_app, app, *this))
        return;
    CompressModel* compress = compressModel();
    // An open question concerns a row of the previous app's queue, so it must not carry over to
    // the new one.
    cancelStageOriginal();
    m_queue.follow(compress, m_app->tray());
    m_suggestions.follow(compress);
    connect(compress, &CompressModel::itemsChanged, this, [this] {
        // A question about a row that is gone, or no longer done, is dropped.
        if (isConfirmingStage() && !doneItem(m_confirmingStage))
            cancelStageOriginal();
        Q_EMIT queueChanged();
    });
    connect(compress, &CompressModel::rejectedChanged, this, &CompressPresenter::refusalChanged);
    connect(compress, &CompressModel::videoPresetChanged, this, &CompressPresenter::settingsChanged);
    connect(compress, &CompressModel::imageSettingsChanged, this, &CompressPresenter::settingsChanged);
    // A tree that arrives while the view is hidden starts no search; setShown() makes up for it on
    // the next visit.
    connect(m_app->scan(), &ScanModel::treeChanged, this, [this] {
        if (m_shown)
            searchSuggestions();
    });
    // Every text, flag and setting may differ under the new model, so all of them are announced,
    // not just the app.
    Q_EMIT appChanged();
    Q_EMIT queueChanged();
    Q_EMIT refusalChanged();
    Q_EMIT settingsChanged();
    if (m_shown)
        searchSuggestions();
}

// The number itself has no use here beyond being different: a new one makes both lists refresh
// their sizes, and the queue's signal goes out as well because the summary and savings contain
// formatted sizes.
void CompressPresenter::setSizeRevision(int revision)
{
    if (revision == m_sizeRevision)
        return;
    m_sizeRevision = revision;
    m_queue.refreshSizes();
    m_suggestions.refreshSizes();
    Q_EMIT queueChanged();
    Q_EMIT sizeRevisionChanged();
}

// Null until an app is set, so the callers below test it and fall back to an empty text, false, a
// default or doing nothing.
CompressModel* CompressPresenter::compressModel() const
{
    return m_app ? m_app->compress() : nullptr;
}

void CompressPresenter::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (m_shown) {
        // Each visit starts from an empty list and looks again.
        m_suggestions.setSuggestions({}, {});
        searchSuggestions();
    } else {
        // Hiding stops the search but leaves the rows in place; they are emptied when the view is
        // next shown.
        m_search.cancel();
        Q_EMIT suggestionsChanged();
    }
}

// Looks through the current tree for files worth compressing. Without a tree it cancels the
// running search and empties the list, so no rows of an earlier tree remain.
void CompressPresenter::searchSuggestions()
{
    const ScanModel::Tree tree = m_app ? m_app->scan()->tree() : nullptr;
    if (!tree) {
        m_search.cancel();
        m_suggestions.setSuggestions({}, {});
        Q_EMIT suggestionsChanged();
        return;
    }
    std::string home = Paths::home();
    // The first function is the work. It captures the tree and the home path by value and never
    // touches the presenter; only the second, which receives the result, uses `this`.
    m_search.start(
        [tree, home](std::stop_token stop) {
            // Two passes: the first picks candidates from the tree by path, the second keeps those
            // for which kind() finds a media type. Only the second is given the stop token.
            const auto candidates = MediaSuggestions::candidates(*tree,
                [&home](const std::string& path) { return MediaCompressor::isSuggestible(path, home); });
            return MediaSuggestions::confirmed(
                candidates, [](const std::string& path) { return MediaCompressor::kind(path).has_value(); },
                stop);
        },
        [this, home](std::vector<MediaSuggestions::Suggestion> found) {
            m_suggestions.setSuggestions(std::move(found), home);
            Q_EMIT suggestionsChanged();
        });
    // Sent once when the search starts and again when its result is in.
    Q_EMIT suggestionsChanged();
}

bool CompressPresenter::hasQueue() const
{
    return compressModel() && compressModel()->count() > 0;
}

QString CompressPresenter::summaryText() const
{
    const CompressModel* compress = compressModel();
    if (!compress)
        return {};
    return text(CompressTexts::queueSummary(
        compress->count(), ModelText::bytes(compress->originalTotal()).toStdString()));
}

QString CompressPresenter::savingsText() const
{
    const CompressModel* compress = compressModel();
    // With nothing saved the text is empty instead of naming a saving of zero.
    if (!compress || compress->savings() == 0)
        return {};
    return text(CompressTexts::savings(ModelText::bytes(compress->savings()).toStdString()));
}

bool CompressPresenter::canClearFinished() const
{
    return compressModel() && compressModel()->hasDone();
}

bool CompressPresenter::canCompressAll() const
{
    return compressModel() && compressModel()->hasReady();
}

QString CompressPresenter::refusalText() const
{
    const CompressModel* compress = compressModel();
    if (!compress || compress->rejected().empty())
        return {};
    return ModelText::display(CompressTexts::refusalNotice(compress->rejected()));
}

QStringList CompressPresenter::chooserFilters()
{
    return { text(CompressTexts::chooserFilter(
        extensionsOf(MediaFileType::movie), extensionsOf(MediaFileType::image))) };
}

QStringList CompressPresenter::videoPresetTitles()
{
    return CompressModel::videoPresetTitles();
}

CompressPresenter::VideoChoice CompressPresenter::videoPreset() const
{
    const CompressModel* compress = compressModel();
    // Without a model the view shows hevc1080 as chosen.
    const VideoPreset preset = compress ? compress->videoPreset() : VideoPreset::hevc1080;
    // The position in allCases becomes the VideoChoice, so that enum must list its values in the
    // same order. chooseVideoPreset() makes the reverse step with the same index.
    const auto found = std::ranges::find(VideoPresets::allCases, preset);
    return static_cast<VideoChoice>(found - VideoPresets::allCases.begin());
}

CompressPresenter::PhotoFormat CompressPresenter::photoFormat() const
{
    const CompressModel* compress = compressModel();
    // Whatever is not JPEG shows as HEIC, and so does a missing model.
    return compress && compress->imageSettings().format == ImageFormat::jpeg ? PhotoFormat::jpeg
                                                                             : PhotoFormat::heic;
}

double CompressPresenter::quality() const
{
    const CompressModel* compress = compressModel();
    // Without a model this is the quality that default-constructed settings carry.
    return compress ? compress->imageSettings().quality : ImageSettings {}.quality;
}

QString CompressPresenter::qualityText() const
{
    return text(CompressTexts::qualityPercent(quality()));
}

QString CompressPresenter::suggestionsStatus() const
{
    // The missing tree is tested first, since without one the list is empty as well and the other
    // text would mislead.
    if (!m_app || !m_app->scan()->tree())
        return QStringLiteral("Scan a folder to get suggestions.");
    if (m_suggestions.count() == 0)
        return QStringLiteral("No large videos or photos found.");
    return {};
}

void CompressPresenter::addFiles(const QList<QUrl>& urls)
{
    if (CompressModel* compress = compressModel()) {
        // Earlier refusals are cleared before adding, so that the notice speaks only of the files
        // added now.
        compress->setRejected({});
        compress->add(pathsOf(urls));
    }
}

void CompressPresenter::addSuggestion(const QByteArray& path)
{
    if (CompressModel* compress = compressModel()) {
        compress->setRejected({});
        compress->add({ ModelText::path(path) });
    }
}

// Rows are addressed by path, not by index, so a request still means the same file after the queue
// has changed.
void CompressPresenter::compress(const QByteArray& path)
{
    if (CompressModel* compress = compressModel())
        compress->compress(ModelText::path(path));
}

void CompressPresenter::remove(const QByteArray& path)
{
    if (CompressModel* compress = compressModel())
        compress->remove(ModelText::path(path));
}

void CompressPresenter::compressAll()
{
    if (CompressModel* compress = compressModel())
        compress->compressAll();
}

void CompressPresenter::clearFinished()
{
    if (CompressModel* compress = compressModel())
        compress->clearFinished();
}

// Finds the row of `source` if its compression is done; null without a model, without such a row
// or in any other state. The pointer leads into the model's own items, so use it at once and do
// not keep it across a change of the queue.
const CompressModel::Item* CompressPresenter::doneItem(const std::string& source) const
{
    const CompressModel* compress = compressModel();
    if (!compress)
        return nullptr;
    const auto item = std::ranges::find(compress->items(), source, &CompressModel::Item::url);
    if (item == compress->items().end() || item->state.kind != CompressModel::Item::State::Case::done)
        return nullptr;
    return &*item;
}

// Needs an app. The callers ensure that by taking the item from doneItem(), which finds none
// without one. The note names the compressed copy that takes the original's place.
void CompressPresenter::stage(const CompressModel::Item& item)
{
    m_app->staging()->stage({ item.url }, "Compress", ReclaimCategory::userSelected,
        CompressTexts::originalNote(item.state.output));
}

void CompressPresenter::stageOriginal(const QByteArray& path)
{
    // A row that went away or was started again since the view was drawn is ignored.
    const CompressModel::Item* item = doneItem(ModelText::path(path));
    if (!item)
        return;
    // A copy that lacks part of the video cannot stand in for it: the original goes only when confirmed.
    if (item->state.shortCopy)
        setConfirmingStage(item->url);
    else
        stage(*item);
}

void CompressPresenter::confirmStageOriginal()
{
    // The question is closed before anything is staged, so whatever staging sets off no longer
    // finds it open and one answer cannot be used twice.
    const std::string source = std::exchange(m_confirmingStage, {});
    Q_EMIT stageConfirmationChanged();
    // The row may have gone (cleared, compressed again) while the question was open.
    if (const CompressModel::Item* item = doneItem(source))
        stage(*item);
}

void CompressPresenter::cancelStageOriginal()
{
    setConfirmingStage({});
}

void CompressPresenter::setConfirmingStage(std::string source)
{
    // Staying silent on an unchanged value lets cancelStageOriginal() be called freely, as
    // setApp() does, without a needless signal.
    if (source == m_confirmingStage)
        return;
    m_confirmingStage = std::move(source);
    Q_EMIT stageConfirmationChanged();
}

QString CompressPresenter::stageConfirmationTitle() const
{
    return isConfirmingStage() ? text(CompressTexts::stageShortCopyTitle()) : QString();
}

QString CompressPresenter::stageConfirmationMessage() const
{
    const CompressModel::Item* item = doneItem(m_confirmingStage);
    // Looked up afresh at each read, so the item may have gone or its copy may no longer be short;
    // shortCopy must be set before it is dereferenced below.
    if (!item || !item->state.shortCopy)
        return {};
    return ModelText::display(CompressTexts::stageShortCopyMessage(
        item->state.output, *item->state.shortCopy, ModelText::decimalSeparator()));
}

void CompressPresenter::chooseVideoPreset(int choice)
{
    CompressModel* compress = compressModel();
    // The choice arrives as a plain int and is used as an index, so both ends are checked. With
    // four presets, for example, 0 to 3 are taken and -1 or 4 is ignored. The sign must be tested
    // before the cast to size_t, which would make -1 a huge index.
    if (!compress || choice < 0 || choice >= static_cast<int>(VideoPresets::allCases.size()))
        return;
    compress->setVideoPreset(VideoPresets::allCases[static_cast<std::size_t>(choice)]);
}

void CompressPresenter::choosePhotoFormat(int format)
{
    CompressModel* compress = compressModel();
    if (!compress || format < 0 || format >= static_cast<int>(ImageFormats::allCases.size()))
        return;
    // Format and quality are written together, so the current quality is carried over;
    // chooseQuality() does the same with the format.
    compress->setImageSettings(
        { ImageFormats::allCases[static_cast<std::size_t>(format)], compress->imageSettings().quality });
}

void CompressPresenter::chooseQuality(double quality)
{
    // Snapping first means that values between two steps reach the model as the same quality while
    // a slider is dragged.
    if (CompressModel* compress = compressModel())
        compress->setImageSettings({ compress->imageSettings().format, onStep(quality) });
}

} // namespace spacehound
