#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "App/Models/CleanupModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/ViewCore/CleanupSections.hpp"
#include "App/ViewCore/FieldGuideNotes.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Suggestions/SuggestionRowList.hpp"

namespace spacehound {

// What the suggestions page shows, worked out from the app model: the sections of rule groups with their
// totals, each group's check box, summary line and rule results, each candidate's row, the tray bar and
// the items staged from other pages, as one list of rows (SuggestionRowList) that the page's ListView
// makes as they scroll. Which groups are expanded and which show all their candidates is kept here by the
// group's title, so it survives scrolling and new analyses. The list is updated in place, so a check box
// click keeps the page's scroll position and every row. Each action of the page is one call here, which
// goes to the app model. Made by the window with the app model; main thread only.
class CleanupViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(spacehound::SuggestionRowList* rows READ rows CONSTANT)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY pageChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY pageChanged)
    Q_PROPERTY(bool showsScanNote READ showsScanNote NOTIFY pageChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY pageChanged)
    Q_PROPERTY(bool trayIsEmpty READ trayIsEmpty NOTIFY trayChanged)
    Q_PROPERTY(double trayTotal READ trayTotal NOTIFY trayChanged)
    Q_PROPERTY(QString trayCountText READ trayCountText NOTIFY trayChanged)

public:
    explicit CleanupViewModel(QObject* parent = nullptr);
    ~CleanupViewModel() override;

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] SuggestionRowList* rows() { return &m_rows; }
    [[nodiscard]] bool isAnalyzing() const;
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] bool showsScanNote() const;
    [[nodiscard]] bool showsEmptyState() const;
    [[nodiscard]] bool trayIsEmpty() const;
    [[nodiscard]] double trayTotal() const;
    [[nodiscard]] QString trayCountText() const;

    // A group's check box: stages its stageable candidates unless all are staged, then unstages them.
    Q_INVOKABLE void toggleGroup(const QString& title);
    // A group's disclosure: shows its rule results, or hides them.
    Q_INVOKABLE void toggleExpanded(const QString& title);
    // A group's "Show all" link: every candidate of its rules, past the first rows of each.
    Q_INVOKABLE void showAll(const QString& title);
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
    void rebuild();
    // Lays out the rows again from the analysis, the tray and the groups' expanded state.
    void refreshRows();
    void refreshTray();
    [[nodiscard]] LastingLookup lasting() const;
    void appendSection(std::vector<SuggestionRow>& rows, const CleanupSectionData& section);
    void appendGroup(std::vector<SuggestionRow>& rows, const CleanupModel::Group& group);
    // The rows of an expanded group: each rule and its candidates, and the "Show all" link.
    void appendResults(std::vector<SuggestionRow>& rows, const CleanupModel::Group& group);
    [[nodiscard]] SuggestionRow groupRow(const CleanupModel::Group& group);
    [[nodiscard]] SuggestionRow ruleRow(const CleanupModel::Group& group, const RuleResult& result);
    [[nodiscard]] SuggestionRow candidateRow(
        const CleanupModel::Group& group, const RuleResult& result, const CleanupCandidate& candidate);
    void appendOtherItems(std::vector<SuggestionRow>& rows);

    QPointer<AppModel> m_app;
    std::vector<CleanupSectionData> m_data;
    QSet<QString> m_expanded; // group titles
    QSet<QString> m_showingAll; // group titles
    SuggestionRowList m_rows;
    // Over the app model's field guide, made again for each app model.
    std::optional<FieldGuideMatchCache> m_fieldGuide;
    QString m_home;
};

} // namespace spacehound
