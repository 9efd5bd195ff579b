#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/CompressModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Lists/TabList.hpp"
#include "CompressQueueModel.hpp"
#include "MediaSuggestionsModel.hpp"

namespace spacehound {

// What the compress page shows, worked out from the app model's compress model: the queue's rows and
// header, the refusal notice, the copy settings as choices, and the largest videos and photos of the
// current scan. The suggestions are looked for while the page is shown: when it opens (starting from an
// empty list) and for every new scan tree, off the main thread; a search overtaken by another is dropped.
// Each action of the page is one call here. Made once for the run by PagePresenters; main thread only.
class CompressPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(spacehound::CompressQueueModel* queue READ queue CONSTANT)
    Q_PROPERTY(spacehound::MediaSuggestionsModel* suggestions READ suggestions CONSTANT)
    // The page is on screen; while it is, the suggestions follow the scan.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    // The views' revision of size texts: a new one (after a change of locale) writes every size the page
    // shows anew.
    Q_PROPERTY(int sizeRevision READ sizeRevision WRITE setSizeRevision NOTIFY sizeRevisionChanged)
    Q_PROPERTY(bool hasQueue READ hasQueue NOTIFY queueChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY queueChanged)
    // Empty when nothing would be saved.
    Q_PROPERTY(QString savingsText READ savingsText NOTIFY queueChanged)
    Q_PROPERTY(bool canClearFinished READ canClearFinished NOTIFY queueChanged)
    Q_PROPERTY(bool canCompressAll READ canCompressAll NOTIFY queueChanged)
    // Empty when the latest add refused nothing.
    Q_PROPERTY(QString refusalText READ refusalText NOTIFY refusalChanged)
    // The file chooser's name filter of videos and photos.
    Q_PROPERTY(QStringList chooserFilters READ chooserFilters CONSTANT)
    Q_PROPERTY(QStringList videoPresetTitles READ videoPresetTitles CONSTANT)
    // The photo formats as the picker's tabs, in the order of PhotoFormat.
    Q_PROPERTY(spacehound::TabList* photoFormatTabs READ photoFormatTabs CONSTANT)
    Q_PROPERTY(VideoChoice videoPreset READ videoPreset NOTIFY settingsChanged)
    Q_PROPERTY(PhotoFormat photoFormat READ photoFormat NOTIFY settingsChanged)
    Q_PROPERTY(double quality READ quality NOTIFY settingsChanged)
    Q_PROPERTY(QString qualityText READ qualityText NOTIFY settingsChanged)
    // "Scan a folder to get suggestions.", "No large videos or photos found.", or empty with rows.
    Q_PROPERTY(QString suggestionsStatus READ suggestionsStatus NOTIFY suggestionsChanged)
    // A search of the suggestions runs.
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY suggestionsChanged)
    // "Stage Original" of a copy shorter than its original waits for the person to confirm it.
    Q_PROPERTY(bool isConfirmingStage READ isConfirmingStage NOTIFY stageConfirmationChanged)
    Q_PROPERTY(QString stageConfirmationTitle READ stageConfirmationTitle NOTIFY stageConfirmationChanged)
    Q_PROPERTY(QString stageConfirmationMessage READ stageConfirmationMessage NOTIFY stageConfirmationChanged)

public:
    // In the order of the settings' pickers.
    enum class VideoChoice { hevc1080, hevc4K, hevcHighest };
    Q_ENUM(VideoChoice)
    enum class PhotoFormat { heic, jpeg };
    Q_ENUM(PhotoFormat)

    static constexpr double minimumQuality = 0.40;
    static constexpr double maximumQuality = 0.95;
    static constexpr double qualityStep = 0.05;

    explicit CompressPresenter(QObject* parent = nullptr);

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    [[nodiscard]] CompressQueueModel* queue() { return &m_queue; }
    [[nodiscard]] MediaSuggestionsModel* suggestions() { return &m_suggestions; }
    [[nodiscard]] bool isShown() const { return m_shown; }
    void setShown(bool shown);

    [[nodiscard]] bool hasQueue() const;
    [[nodiscard]] int sizeRevision() const { return m_sizeRevision; }
    void setSizeRevision(int revision);
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] QString savingsText() const;
    [[nodiscard]] bool canClearFinished() const;
    [[nodiscard]] bool canCompressAll() const;
    [[nodiscard]] QString refusalText() const;
    [[nodiscard]] static QStringList chooserFilters();
    [[nodiscard]] static QStringList videoPresetTitles();
    [[nodiscard]] TabList* photoFormatTabs() { return &m_photoFormatTabs; }
    [[nodiscard]] VideoChoice videoPreset() const;
    [[nodiscard]] PhotoFormat photoFormat() const;
    [[nodiscard]] double quality() const;
    [[nodiscard]] QString qualityText() const;
    [[nodiscard]] QString suggestionsStatus() const;
    [[nodiscard]] bool isSearching() const { return m_search.isRunning(); }
    [[nodiscard]] bool isConfirmingStage() const { return !m_confirmingStage.empty(); }
    [[nodiscard]] QString stageConfirmationTitle() const;
    [[nodiscard]] QString stageConfirmationMessage() const;

    // Dropped or chosen files: the refusals of the previous add are cleared first.
    Q_INVOKABLE void addFiles(const QList<QUrl>& urls);
    // A suggestion's "Add to Queue".
    Q_INVOKABLE void addSuggestion(const QByteArray& path);
    Q_INVOKABLE void compress(const QByteArray& path);
    Q_INVOKABLE void remove(const QByteArray& path);
    Q_INVOKABLE void compressAll();
    Q_INVOKABLE void clearFinished();
    // A done row's "Stage Original": the source goes to the tray from "Compress", noting its copy's name.
    // When the copy holds less than the original, the person is asked first (isConfirmingStage).
    Q_INVOKABLE void stageOriginal(const QByteArray& path);
    // The answer to that question: the original is staged, or nothing happens.
    Q_INVOKABLE void confirmStageOriginal();
    Q_INVOKABLE void cancelStageOriginal();
    // The settings; each one estimates the waiting files of its kind again, even when unchanged.
    Q_INVOKABLE void chooseVideoPreset(int choice);
    Q_INVOKABLE void choosePhotoFormat(int format);
    // Kept to the slider's range and steps.
    Q_INVOKABLE void chooseQuality(double quality);

Q_SIGNALS:
    void appChanged();
    void shownChanged();
    void queueChanged();
    void sizeRevisionChanged();
    void refusalChanged();
    void settingsChanged();
    void suggestionsChanged();
    void stageConfirmationChanged();

private:
    [[nodiscard]] CompressModel* compressModel() const;
    // The done item of this source, or null.
    [[nodiscard]] const CompressModel::Item* doneItem(const std::string& source) const;
    void stage(const CompressModel::Item& item);
    void setConfirmingStage(std::string source);
    void searchSuggestions();

    QPointer<AppModel> m_app;
    int m_sizeRevision = 0;
    CompressQueueModel m_queue;
    MediaSuggestionsModel m_suggestions;
    BackgroundTask m_search;
    bool m_shown = false;
    TabList m_photoFormatTabs;
    std::string m_confirmingStage; // the source whose staging waits for an answer
};

} // namespace spacehound
