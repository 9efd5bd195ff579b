#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "App/Models/RowListModel.hpp"
#include "App/Models/WorkLane.hpp"
#include "MediaCompress/CompressItem.hpp"
#include "MediaCompress/MediaCompressor.hpp"

namespace spacehound {

// The model behind the compress page: the queue of videos and photos to copy smaller, the settings every
// copy is made with, and the names of the files that were refused. Each queued file is estimated at once
// and again when the settings of its kind change; one file or every waiting file is compressed with
// progress, and each outcome (the copy and its size, or the failure's sentence) is written back to the
// item, found again by its path. Copies are written beside their sources and never removed by the model.
//
// Owned by the app model, on the main thread. Work runs on the blocking-I/O pool: one video export at a
// time (each keeps every processor busy), and a few photo encodes and estimates at a time. Nothing is
// cancelled while the model lives; when it goes away a running export is stopped (its partial copy
// removed) and the model waits for the compressions that are writing.
class CompressModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* items READ itemList CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(quint64 originalTotal READ originalTotal NOTIFY itemsChanged)
    Q_PROPERTY(quint64 savings READ savings NOTIFY itemsChanged)
    Q_PROPERTY(bool hasReady READ hasReady NOTIFY itemsChanged)
    Q_PROPERTY(bool hasDone READ hasDone NOTIFY itemsChanged)
    Q_PROPERTY(QString videoPreset READ videoPresetTitle WRITE setVideoPresetTitle NOTIFY videoPresetChanged)
    Q_PROPERTY(
        QString imageFormat READ imageFormatTitle WRITE setImageFormatTitle NOTIFY imageSettingsChanged)
    Q_PROPERTY(double imageQuality READ imageQuality WRITE setImageQuality NOTIFY imageSettingsChanged)
    Q_PROPERTY(QStringList videoPresets READ videoPresetTitles CONSTANT)
    Q_PROPERTY(QStringList imageFormats READ imageFormatTitles CONSTANT)
    Q_PROPERTY(QStringList rejected READ rejectedNames NOTIFY rejectedChanged)

public:
    // The roles of the queue.
    enum Role {
        UrlRole = Qt::UserRole + 1, // the source's exact path bytes, to hand back unchanged
        DisplayPathRole,
        NameRole,
        KindRole, // "video" or "image"
        OriginalSizeRole,
        EstimateRole, // null without an estimate
        StateRole, // the state's case name
        ProgressRole, // `compressing` only
        OutputRole, // `done` only: the copy's exact path bytes
        OutputNameRole,
        SizeRole, // `done` only: the copy's allocated bytes
        MessageRole, // `failed` only
    };

    // One queued file.
    using Item = CompressItem;

    // The compressor's operations; a test may wrap one to hold it back or reorder what it reports.
    struct Engine {
        std::function<std::optional<MediaKind>(const std::string&)> kind;
        std::function<MediaCompressor::CompressionResult<std::int64_t>(const std::string&, VideoPreset)>
            estimatedVideoSize;
        std::function<MediaCompressor::CompressionResult<std::int64_t>(
            const std::string&, const ImageSettings&)>
            estimatedImageSize;
        std::function<MediaCompressor::CompressionResult<CompressedCopy>(
            const std::string&, VideoPreset, const MediaCompressor::ProgressCallback&, std::stop_token)>
            compressVideo;
        std::function<MediaCompressor::CompressionResult<CompressedCopy>(
            const std::string&, const ImageSettings&)>
            compressImage;
    };

    // With the media compressor; empty operations of `engine` are the compressor's own.
    explicit CompressModel(QObject* parent = nullptr);
    CompressModel(Engine engine, QObject* parent);
    // Stops a running video export and waits for the compressions still writing.
    ~CompressModel() override;

    // Queues each path in order, one after the other: a path already queued is skipped, a file that is
    // neither a video nor a photo has its name appended to `rejected`, and a queued file is measured and
    // estimated. `done` is called on the main thread after the last path, unless the model went away.
    void add(std::vector<std::string> urls, std::function<void()> done = {});
    // Marks the first item with this path `estimating` and estimates its copy with the settings of now.
    void estimate(const std::string& url);
    // Estimates again every `ready` item of this kind.
    void reestimate(MediaKind kind);
    // Makes a copy of the first item with this path, whatever its state, with the settings of now.
    void compress(const std::string& url);
    // Compresses every item that is `ready`.
    Q_INVOKABLE void compressAll();
    // Takes every item with this path off the queue; work running for it goes on and its outcome is
    // dropped.
    void remove(const std::string& url);
    // Takes every `done` item off the queue.
    Q_INVOKABLE void clearFinished();

    // Stores the preset (observers told only of a change), then always estimates the waiting videos again.
    void setVideoPreset(VideoPreset preset);
    // Likewise for photos.
    void setImageSettings(const ImageSettings& settings);
    // The pages clear the refused names before every add.
    void setRejected(std::vector<std::string> rejected);

    // The page's actions. Paths come as exact bytes, dropped or chosen files as local file URLs.
    Q_INVOKABLE void addURLs(const QList<QUrl>& urls);
    Q_INVOKABLE void addPath(const QByteArray& path);
    Q_INVOKABLE void compressPath(const QByteArray& path);
    Q_INVOKABLE void removePath(const QByteArray& path);
    Q_INVOKABLE void clearRejected() { setRejected({}); }
    // Whether a file with these exact path bytes is queued.
    Q_INVOKABLE bool isQueued(const QByteArray& path) const;

    [[nodiscard]] const std::vector<Item>& items() const { return m_items.rows(); }
    [[nodiscard]] VideoPreset videoPreset() const { return m_videoPreset; }
    [[nodiscard]] const ImageSettings& imageSettings() const { return m_imageSettings; }
    [[nodiscard]] const std::vector<std::string>& rejected() const { return m_rejected; }
    [[nodiscard]] bool isQueued(const std::string& url) const;
    // The sum of the sources' sizes.
    [[nodiscard]] std::uint64_t originalTotal() const;
    // What the copies save: per item the source's size less the copy's (done) or the estimate's, when
    // smaller; an item without either adds nothing.
    [[nodiscard]] std::uint64_t savings() const;

    [[nodiscard]] QAbstractItemModel* itemList() { return &m_items; }
    [[nodiscard]] int count() const { return static_cast<int>(items().size()); }
    [[nodiscard]] bool hasReady() const;
    [[nodiscard]] bool hasDone() const;
    [[nodiscard]] QString videoPresetTitle() const;
    void setVideoPresetTitle(const QString& title);
    [[nodiscard]] QString imageFormatTitle() const;
    void setImageFormatTitle(const QString& title);
    [[nodiscard]] double imageQuality() const { return m_imageSettings.quality; }
    void setImageQuality(double quality);
    [[nodiscard]] static QStringList videoPresetTitles();
    [[nodiscard]] static QStringList imageFormatTitles();
    [[nodiscard]] QStringList rejectedNames() const;

Q_SIGNALS:
    void itemsChanged();
    void videoPresetChanged();
    void imageSettingsChanged();
    void rejectedChanged();

private:
    struct Adding;
    struct Classified {
        std::optional<MediaKind> kind;
        std::uint64_t allocatedSize = 0;
    };
    using Outcome = MediaCompressor::CompressionResult<CompressedCopy>;

    void addNext(const std::shared_ptr<Adding>& adding);
    void queue(const std::string& url, const Classified& classified);
    [[nodiscard]] int rowOf(const std::string& url) const;
    void replaceItem(int row, Item item);
    void setState(int row, Item::State state);
    void applyEstimate(const std::string& url, std::optional<std::uint64_t> estimate);
    void applyProgress(const std::string& url, double fraction);
    void applyOutcome(const std::string& url, const Outcome& outcome, std::uint64_t size);
    void removeWhere(const std::function<bool(const Item&)>& matches);

    Engine m_engine;
    RowFieldListModel<CompressModel, Item> m_items;
    VideoPreset m_videoPreset = VideoPreset::hevc1080;
    ImageSettings m_imageSettings;
    std::vector<std::string> m_rejected;
    // Asked to stop when the model goes away; only exports listen.
    std::stop_source m_stop;
    MainThreadPoster m_poster;
    WorkLane m_exports { 1 };
    WorkLane m_encodes;
};

} // namespace spacehound
