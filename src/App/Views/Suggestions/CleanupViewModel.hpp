#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <vector>

#include "App/Shell/AppModel.hpp"
#include "App/ViewCore/CleanupSections.hpp"
#include "App/ViewCore/FieldGuideNotes.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Lists/KeyedListModel.hpp"
#include "FieldGuide/FieldGuide.hpp"

namespace spacehound {

// What the suggestions page shows, worked out from the app model: the sections of rule groups with their
// totals, each group's check box, summary line and rule results, each candidate's row, the tray bar and
// the items staged from other pages. Every list is a KeyedListModel updated in place, so a check box click
// keeps the page's scroll position and every row's expanded state. Each action of the page is one call
// here, which goes to the app model. Made by the page with the app model; main thread only.
//
// Rows: sections {key, title, needsAccess, totalText, groups}; groups {key (the title), title, category,
// symbol, lead (what heads the row), canStage, checkState, checkLabel, summary, sizeText, offersShowAll,
// showAllText, results}; results {key (the rule id), title, symbol, category, explanation, reportOnly,
// showsOpen, link, note, candidates}; candidates {key and path (exact bytes), title, detail, tooltip,
// sizeText, reportOnly, staged, checkState, checkLabel, beyondCap}; other items {key and path, name, detail,
// sizeText, checkLabel}.
class CleanupViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(spacehound::KeyedListModel* sections READ sections CONSTANT)
    Q_PROPERTY(spacehound::KeyedListModel* otherItems READ otherItems CONSTANT)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY pageChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY pageChanged)
    Q_PROPERTY(bool showsScanNote READ showsScanNote NOTIFY pageChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY pageChanged)
    Q_PROPERTY(bool trayIsEmpty READ trayIsEmpty NOTIFY trayChanged)
    Q_PROPERTY(double trayTotal READ trayTotal NOTIFY trayChanged)
    Q_PROPERTY(QString trayCountText READ trayCountText NOTIFY trayChanged)
    Q_PROPERTY(QString otherTotalText READ otherTotalText NOTIFY trayChanged)

public:
    explicit CleanupViewModel(QObject* parent = nullptr);
    ~CleanupViewModel() override;

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] KeyedListModel* sections() { return &m_sections; }
    [[nodiscard]] KeyedListModel* otherItems() { return &m_otherItems; }
    [[nodiscard]] bool isAnalyzing() const;
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] bool showsScanNote() const;
    [[nodiscard]] bool showsEmptyState() const;
    [[nodiscard]] bool trayIsEmpty() const;
    [[nodiscard]] double trayTotal() const;
    [[nodiscard]] QString trayCountText() const;
    [[nodiscard]] QString otherTotalText() const { return m_otherTotalText; }

    // A group's check box: stages its stageable candidates unless all are staged, then unstages them.
    Q_INVOKABLE void toggleGroup(const QString& title);
    // A candidate's check box.
    Q_INVOKABLE void toggleCandidate(const QByteArray& path);
    // The check box of an item staged elsewhere.
    Q_INVOKABLE void unstage(const QByteArray& path);
    Q_INVOKABLE void unstageAll();
    Q_INVOKABLE void review();
    Q_INVOKABLE void lookAgain();
    Q_INVOKABLE void scanHome();
    Q_INVOKABLE void showHelp();
    // A report-only rule's "Open" link, with the desktop's handler: web pages and the Trash, nothing else.
    Q_INVOKABLE void openLink(const QString& link);

Q_SIGNALS:
    void appChanged();
    void pageChanged();
    void trayChanged();

private:
    using Children = std::map<QByteArray, KeyedListModel*>;

    void rebuild();
    void refreshStaging();
    void refreshTray();
    [[nodiscard]] LastingLookup lasting() const;
    [[nodiscard]] QVariantMap groupRow(const CleanupModel::Group& group);
    [[nodiscard]] QVariantMap resultRow(const CleanupModel::Group& group, const RuleResult& result);
    [[nodiscard]] QVariantMap candidateRow(const CleanupCandidate& candidate, int position);
    // The cached child list of `key`, made with `roles` the first time.
    KeyedListModel* child(Children& children, const QByteArray& key, const QStringList& roles);
    // Drops the children whose keys were not asked for since the last call.
    void prune(Children& children, const std::vector<QByteArray>& used);

    QPointer<AppModel> m_app;
    AppConnections m_appConnections;
    std::vector<CleanupSectionData> m_data;
    KeyedListModel m_sections;
    KeyedListModel m_otherItems;
    QString m_otherTotalText;
    Children m_groupLists;
    Children m_resultLists;
    Children m_candidateLists;
    FieldGuide m_guide; // before the cache, which refers to it
    FieldGuideMatchCache m_fieldGuide;
    QString m_home;
};

} // namespace spacehound
