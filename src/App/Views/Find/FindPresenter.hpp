#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "App/Models/FindModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/ViewCore/DateTexts.hpp"
#include "App/ViewCore/FindSort.hpp"
#include "App/Views/AppBinding.hpp"
#include "FindKindChipList.hpp"
#include "FindResultList.hpp"

namespace spacehound {

// What the find page shows, worked out from the app model: its subtitle and which of its states the
// content area is in, the query's text and filters (kept by the find model for the run), and the
// results table with its order, its selection and its status line. The selection and the order belong
// to one visit of the page (pageShown() empties them) and to the tree the results came from: a new tree
// drops the selection, so a node number is never read against another tree. Each control of the page is
// one call here. The window keeps one for the run (PagePresenters); main thread only.
class FindPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY pageChanged)
    Q_PROPERTY(Content content READ content NOTIFY pageChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY textChanged)
    Q_PROPERTY(spacehound::FindKindChipList* kinds READ kinds CONSTANT)
    Q_PROPERTY(QStringList sizeOptions READ sizeOptions CONSTANT)
    Q_PROPERTY(int sizeIndex READ sizeIndex WRITE setSizeIndex NOTIFY filtersChanged)
    Q_PROPERTY(QStringList dateOptions READ dateOptions CONSTANT)
    Q_PROPERTY(int dateIndex READ dateIndex WRITE setDateIndex NOTIFY filtersChanged)
    Q_PROPERTY(spacehound::FindResultList* results READ results CONSTANT)
    // "Top 500 of 1,234 matches · 12 ms"
    Q_PROPERTY(QString statusText READ statusText NOTIFY resultsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // "Add 3 to Cleanup"
    Q_PROPERTY(QString addSelectedText READ addSelectedText NOTIFY selectionChanged)
    // The keyboard's row, or -1.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY selectionChanged)
    // The column the rows are sorted by first, and its direction; no column while the search's order holds.
    Q_PROPERTY(bool isSorted READ isSorted NOTIFY sortChanged)
    Q_PROPERTY(TableColumn sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
    // Changes with each "Find Files…": the page puts the focus into its field.
    Q_PROPERTY(int focusRequest READ focusRequest NOTIFY focusRequestChanged)
    // The rows the open context menu acts on (prepareMenu).
    Q_PROPERTY(int menuCount READ menuCount NOTIFY menuChanged)
    Q_PROPERTY(QVariant menuPath READ menuPath NOTIFY menuChanged)
    // Staging the one row would add something: it is neither staged nor inside a staged folder.
    Q_PROPERTY(bool menuCanStage READ menuCanStage NOTIFY menuChanged)
    // For one row inside a staged folder, a line that says so; else empty.
    Q_PROPERTY(QString menuInsideStagedText READ menuInsideStagedText NOTIFY menuChanged)
    Q_PROPERTY(QString menuAddText READ menuAddText NOTIFY menuChanged)

public:
    enum class Content {
        scanFirst, // no finished scan, whatever the query
        typeToSearch, // no query
        preparing, // the tree's search index is being made and nothing is shown yet
        noMatches,
        results,
    };
    Q_ENUM(Content)

    enum class TableColumn { name, size, kind, modified, where };
    Q_ENUM(TableColumn)

    explicit FindPresenter(QObject* parent = nullptr);
    ~FindPresenter() override;

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] Content content() const;
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] bool showsClear() const { return !text().isEmpty(); }
    [[nodiscard]] FindKindChipList* kinds() { return &m_kinds; }
    [[nodiscard]] static QStringList sizeOptions();
    [[nodiscard]] int sizeIndex() const;
    void setSizeIndex(int index);
    [[nodiscard]] static QStringList dateOptions();
    [[nodiscard]] int dateIndex() const;
    void setDateIndex(int index);
    [[nodiscard]] FindResultList* results() { return &m_results; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] int selectedCount() const { return static_cast<int>(m_selected.size()); }
    [[nodiscard]] QString addSelectedText() const;
    [[nodiscard]] int currentRow() const { return m_current; }
    [[nodiscard]] bool isSorted() const { return !m_order.empty(); }
    [[nodiscard]] TableColumn sortColumn() const;
    [[nodiscard]] bool sortAscending() const;
    [[nodiscard]] int focusRequest() const;
    [[nodiscard]] int menuCount() const { return static_cast<int>(m_menuNodes.size()); }
    [[nodiscard]] QVariant menuPath() const;
    [[nodiscard]] bool menuCanStage() const;
    [[nodiscard]] QString menuInsideStagedText() const;
    [[nodiscard]] QString menuAddText() const;

    // A shown row's match, in the table's order; none past the end.
    [[nodiscard]] const FindModel::Row* rowAt(int row) const;
    [[nodiscard]] bool isSelected(int row) const;
    [[nodiscard]] bool isStaged(int row) const;
    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] const DateFormatter& dates() const { return m_dates; }

    // A new visit of the page: no selection and the search's order.
    Q_INVOKABLE void pageShown();
    // Return in the field: the same query again.
    Q_INVOKABLE void search();
    Q_INVOKABLE void clearText();
    // A kind chip, by the kind's raw value.
    Q_INVOKABLE void toggleKind(const QString& kind);
    Q_INVOKABLE void scanHome();
    // A click on a column's header.
    Q_INVOKABLE void sortBy(spacehound::FindPresenter::TableColumn column);
    // The five columns' widths for a table `width` wide, Name first.
    Q_INVOKABLE [[nodiscard]] QList<double> columnWidths(double width) const;

    // A click on a row: alone it selects the row; with Ctrl it adds or takes the row; with Shift it
    // selects the rows from the last one clicked.
    Q_INVOKABLE void clickRow(int row, int modifiers);
    // The arrow keys: the next or previous row, with Shift extending the selection.
    Q_INVOKABLE void moveCurrent(int delta, bool extend);
    // The paths of the selection in the table's order, for the bottom bar and the keys.
    Q_INVOKABLE [[nodiscard]] QVariant firstSelectedPath() const;
    Q_INVOKABLE [[nodiscard]] QVariant pathAt(int row) const;
    // The bottom bar's button: every selected match to the tray.
    Q_INVOKABLE void stageSelection();

    // A right click on a row: the menu acts on the selection when the row is in it, else on the row
    // alone. Answers how many rows that is.
    Q_INVOKABLE int prepareMenu(int row);
    Q_INVOKABLE [[nodiscard]] QVariantList menuPaths() const;
    Q_INVOKABLE void stageMenuRows();

Q_SIGNALS:
    void appChanged();
    void pageChanged();
    void textChanged();
    void filtersChanged();
    void resultsChanged();
    void selectionChanged();
    void sortChanged();
    void focusRequestChanged();
    void menuChanged();

private:
    void follow(AppModel& app);
    // A new answer: the rows in the current order, the selection kept where its matches still are.
    void reloadResults();
    void reorder();
    void selectionEdited();
    [[nodiscard]] std::vector<std::int32_t> nodesInTableOrder(const std::set<std::int32_t>& nodes) const;
    [[nodiscard]] std::vector<std::string> pathsOf(const std::vector<std::int32_t>& nodes) const;
    [[nodiscard]] int rowOf(std::int32_t node) const;
    void stage(const std::vector<std::int32_t>& nodes);

    QPointer<AppModel> m_app;
    std::string m_home;
    DateFormatter m_dates;
    FindKindChipList m_kinds;
    FindResultList m_results;
    FindSort::Order m_order;
    // Table row → position in the find model's rows.
    std::vector<std::size_t> m_shown;
    std::unordered_map<std::int32_t, int> m_rowOfNode;
    // Node numbers of the tree the results came from (m_tree).
    std::set<std::int32_t> m_selected;
    std::set<std::int32_t> m_menuNodes;
    std::weak_ptr<const ScanTree> m_tree;
    int m_anchor = -1;
    int m_current = -1;
};

} // namespace spacehound
