#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "ScanEngine/FileKind.hpp"
#include "ScanEngine/SearchQuery.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

class ScanModel;
class ScanTree;

// The model behind the find page: the search text and filters, and the answer of the newest search over
// the scan model's tree. Every change of the text or a filter searches at once; a search started earlier
// is never applied. Results remember the tree they were found in: when the scan model publishes another
// tree they are dropped and the query runs again on the new one, so a node number is never read against a
// tree it does not belong to. Owned by the app model, on the main thread; searches run on Qt's pool.
class FindModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Raw values of FileKind ("image", "diskImage", …); empty for every kind.
    Q_PROPERTY(QStringList kinds READ kindNames WRITE setKindNames NOTIFY kindsChanged)
    Q_PROPERTY(quint64 minimumSize READ minimumSize WRITE setMinimumSize NOTIFY minimumSizeChanged)
    // The raw value of the date filter ("any", "pastWeek", …).
    Q_PROPERTY(QString date READ dateName WRITE setDateName NOTIFY dateChanged)
    Q_PROPERTY(bool hasQuery READ hasQuery NOTIFY hasQueryChanged)
    Q_PROPERTY(QAbstractItemModel* results READ resultList CONSTANT)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)
    Q_PROPERTY(qint64 totalMatches READ totalMatches NOTIFY totalMatchesChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(bool usedFuzzy READ usedFuzzy NOTIFY usedFuzzyChanged)
    Q_PROPERTY(bool isIndexing READ isIndexing NOTIFY isIndexingChanged)
    Q_PROPERTY(int focusRequest READ focusRequest NOTIFY focusRequestChanged)

public:
    // The roles of its list, named by its table of fields.
    enum RowRole {
        RowNodeRole = Qt::UserRole + 1,
        RowNameRole,
        RowPathRole,
        RowDisplayPathRole,
        RowFolderRole,
        RowSizeRole,
        RowModifiedRole,
        RowKindRole,
        RowKindTitleRole,
    };

    static constexpr int resultLimit = 500;

    // One match as the page lists it, read from the tree the search ran over.
    struct Row {
        std::int32_t node = 0;
        std::string name; // bytes
        std::string path; // bytes
        std::uint64_t size = 0; // allocated
        Date modified;
        FileKind kind = FileKind::other;
        bool isPackage = false;

        // "Package" for a package folder, else the kind's singular title.
        [[nodiscard]] std::string kindTitle() const;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // Searches a tree; runs off the main thread. A test may replace it.
    using Search = std::function<SearchResults(const ScanTree&, const SearchQuery&)>;

    struct Options {
        Search search; // the tree's search index when left empty
    };

    // Searches the trees `treeSource` publishes, and follows each new one. The scan model must outlive
    // the find model or be destroyed on the main thread; without it every search finds nothing.
    explicit FindModel(ScanModel* treeSource, QObject* parent = nullptr);
    FindModel(ScanModel* treeSource, Options options, QObject* parent);

    // Each setter stores the value (notifying only a change) and then always searches again.
    void setText(const QString& text);
    void setKinds(std::set<FileKind> kinds);
    void setMinimumSize(quint64 bytes);
    void setDate(SearchQuery::DateFilter date);
    // A kind chip: adds or removes the kind (a raw value of FileKind) and searches once.
    Q_INVOKABLE void toggleKind(const QString& kind);

    // Cancels the running search and starts one for the current query, or clears the results when there
    // is nothing to search (no scan model, no tree or no query).
    Q_INVOKABLE void refresh();
    // The find command: the page puts the focus into its search field.
    Q_INVOKABLE void requestFocus();

    // True when any part of the query is set; a text of spaces counts.
    [[nodiscard]] bool hasQuery() const;

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] const std::set<FileKind>& kinds() const { return m_kinds; }
    [[nodiscard]] quint64 minimumSize() const { return m_minimumSize; }
    [[nodiscard]] SearchQuery::DateFilter date() const { return m_date; }
    // Node numbers of the tree `resultsTree()`, largest first.
    [[nodiscard]] std::vector<std::int32_t> results() const;
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows.rows(); }
    // The tree the results were found in while it lives; nothing when there are no results.
    [[nodiscard]] std::shared_ptr<const ScanTree> resultsTree() const { return m_resultsTree.lock(); }
    [[nodiscard]] qint64 totalMatches() const { return m_totalMatches; }
    [[nodiscard]] double elapsed() const { return m_elapsed; }
    [[nodiscard]] bool usedFuzzy() const { return m_usedFuzzy; }
    [[nodiscard]] bool isIndexing() const { return m_isIndexing; }
    [[nodiscard]] int focusRequest() const { return m_focusRequest; }

    [[nodiscard]] QStringList kindNames() const;
    void setKindNames(const QStringList& names);
    [[nodiscard]] QString dateName() const;
    void setDateName(const QString& name);
    [[nodiscard]] QAbstractItemModel* resultList() { return &m_rows; }
    [[nodiscard]] int resultCount() const { return m_rows.rowCount(); }

Q_SIGNALS:
    void textChanged();
    void kindsChanged();
    void minimumSizeChanged();
    void dateChanged();
    void hasQueryChanged();
    void resultsChanged();
    void totalMatchesChanged();
    void elapsedChanged();
    void usedFuzzyChanged();
    void isIndexingChanged();
    void focusRequestChanged();
    // A search's answer was published (its results may equal the previous ones).
    void answered();

private:
    struct Found {
        SearchResults results;
        std::vector<Row> rows;
    };

    [[nodiscard]] SearchQuery query() const;
    void apply(const std::weak_ptr<const ScanTree>& searched, Found found);
    void setResults(std::vector<Row> rows, std::weak_ptr<const ScanTree> tree);
    void setTotalMatches(qint64 total);
    void setElapsed(double elapsed);
    void setUsedFuzzy(bool usedFuzzy);
    void setIsIndexing(bool isIndexing);
    // Stores a part of the query, notifying a change, then searches again whether it changed or not.
    template <class T> void editQuery(T& field, T value, void (FindModel::*changed)());

    Options m_options;
    QPointer<ScanModel> m_treeSource;
    QString m_text;
    std::set<FileKind> m_kinds;
    quint64 m_minimumSize = 0;
    SearchQuery::DateFilter m_date = SearchQuery::DateFilter::any;
    RowFieldListModel<FindModel, Row> m_rows;
    // Not owned: trees are freed by the scan model, off the main thread.
    std::weak_ptr<const ScanTree> m_resultsTree;
    qint64 m_totalMatches = 0;
    double m_elapsed = 0;
    bool m_usedFuzzy = false;
    bool m_isIndexing = false;
    int m_focusRequest = 0;
    BackgroundTask m_task;
};

} // namespace spacehound
