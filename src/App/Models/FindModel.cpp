/*
 * Keeps a list of search results in step with the query and the current scan tree. Every edit of a
 * query field and every tree change leads to refresh, which cancels the running search and either
 * empties the results or starts a new one on a worker. The worker searches and builds complete
 * rows, and apply takes them over on the main thread if the tree is still the current one. Results
 * remember their tree through a weak pointer, so they can be told from those of another tree
 * without keeping it alive.
 */
#include "App/Models/FindModel.hpp"

#include <utility>

#include "App/Models/ChangedValue.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/SearchIndex.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// Fills an empty search function with the tree's own index; it is called on the worker, so asking
// for the index there does not hold up the main thread.
FindModel::Options withDefaults(FindModel::Options options)
{
    if (!options.search) {
        options.search = [](const ScanTree& tree, const SearchQuery& query) {
            return tree.searchIndex()->search(query, tree);
        };
    }
    return options;
}

std::vector<FindModel::Row> rowsOf(const ScanTree& tree, const std::vector<std::int32_t>& nodes)
{
    std::vector<FindModel::Row> rows;
    rows.reserve(nodes.size());
    for (const std::int32_t node : nodes) {
        // Copies everything a row shows out of the tree, so the list can be read after that tree
        // is gone.
        rows.push_back({ node, tree.name(node), tree.path(node), tree.allocatedSize(node),
            tree.modifiedDate(node), tree.kind(node), tree.flags(node).contains(NodeFlags::package) });
    }
    return rows;
}

// True when both name the same tree, also after it was freed.
bool sameTree(const std::weak_ptr<const ScanTree>& a, const std::weak_ptr<const ScanTree>& b)
{
    // Compares ownership instead of locking: two freed trees would both lock to null and look
    // alike. An empty pointer, as before the first search, differs from every living tree.
    return !a.owner_before(b) && !b.owner_before(a);
}

using Row = FindModel::Row;
using FindRowField = RowField<FindModel, FindModel::Row>;
constexpr FindRowField rowFields[] = {
    { FindModel::RowNodeRole, "node", [](const FindModel&, const Row& row) { return QVariant(row.node); } },
    { FindModel::RowNameRole, "name",
        [](const FindModel&, const Row& row) { return QVariant(ModelText::display(row.name)); } },
    { FindModel::RowPathRole, "path",
        [](const FindModel&, const Row& row) { return QVariant(ModelText::exactBytes(row.path)); } },
    { FindModel::RowDisplayPathRole, "displayPath",
        [](const FindModel&, const Row& row) { return QVariant(ModelText::display(row.path)); } },
    { FindModel::RowFolderRole, "folder",
        [](const FindModel&, const Row& row) {
            return QVariant(ModelText::display(Paths::parent(row.path)));
        } },
    { FindModel::RowSizeRole, "size",
        [](const FindModel&, const Row& row) { return QVariant::fromValue(row.size); } },
    { FindModel::RowModifiedRole, "modified",
        [](const FindModel&, const Row& row) { return QVariant(row.modified.secondsSince1970); } },
    { FindModel::RowKindRole, "kind",
        [](const FindModel&, const Row& row) {
            return QVariant(QString::fromUtf8(FileKinds::rawValue(row.kind)));
        } },
    { FindModel::RowKindTitleRole, "kindTitle",
        [](const FindModel&, const Row& row) { return QVariant(QString::fromStdString(row.kindTitle())); } },
};

} // namespace

std::string FindModel::Row::kindTitle() const
{
    if (kind == FileKind::folder && isPackage)
        return "Package";
    return std::string(FileKinds::singularTitle(kind));
}

FindModel::FindModel(ScanModel* treeSource, QObject* parent)
    : FindModel(treeSource, Options {}, parent)
{
}

FindModel::FindModel(ScanModel* treeSource, Options options, QObject* parent)
    : QObject(parent)
    , m_options(withDefaults(std::move(options)))
    , m_treeSource(treeSource)
    , m_rows(*this, rowFields)
{
    // Without a source, refresh finds no tree and leaves the results empty.
    if (treeSource)
        connect(treeSource, &ScanModel::treeChanged, this, &FindModel::refresh);
}

void FindModel::setText(const QString& text)
{
    editQuery(m_text, text, &FindModel::textChanged);
}

void FindModel::setKinds(std::set<FileKind> kinds)
{
    editQuery(m_kinds, std::move(kinds), &FindModel::kindsChanged);
}

void FindModel::setMinimumSize(quint64 bytes)
{
    editQuery(m_minimumSize, bytes, &FindModel::minimumSizeChanged);
}

void FindModel::setDate(SearchQuery::DateFilter date)
{
    editQuery(m_date, date, &FindModel::dateChanged);
}

template <class T> void FindModel::editQuery(T& field, T value, void (FindModel::*changed)())
{
    // Read before the assignment, because hasQuery is worked out from the fields. Going from no
    // text to "a" signals both changes; going from "a" to "ab" signals the text alone.
    const bool hadQuery = hasQuery();
    if (assignChanged(field, std::move(value))) {
        Q_EMIT(this->*changed)();
        if (hasQuery() != hadQuery)
            Q_EMIT hasQueryChanged();
    }
    // Runs also when the value stayed the same, so entering the same query again repeats the
    // search.
    refresh();
}

void FindModel::toggleKind(const QString& kind)
{
    const std::optional<FileKind> toggled = FileKinds::fromRawValue(kind.toStdString());
    if (!toggled)
        return;
    // Edits a copy, since setKinds compares with m_kinds and would see no change if that were
    // edited in place.
    std::set<FileKind> kinds = m_kinds;
    // Erasing gives 0 when the kind was not in the set, and only then is it added.
    if (!kinds.erase(*toggled))
        kinds.insert(*toggled);
    setKinds(std::move(kinds));
}

void FindModel::refresh()
{
    // Comes before the early return, so a search still under way cannot fill the list after the
    // query was cleared.
    m_task.cancel();
    const std::shared_ptr<const ScanTree> tree = m_treeSource ? m_treeSource->tree() : nullptr;
    if (!tree || !hasQuery()) {
        setResults({}, {});
        setTotalMatches(0);
        return;
    }
    // Results found in another tree go at once; those of this tree stay until the new answer comes.
    if (!sameTree(m_resultsTree, tree)) {
        setResults({}, {});
        setTotalMatches(0);
    }
    setIsIndexing(!tree->hasSearchIndex());
    // The task holds the tree strongly so that it outlives the search, and takes the query as it
    // is now; later edits start a task of their own.
    m_task.start(
        [tree, query = query(), search = m_options.search](std::stop_token stop) {
            Found found;
            // A search superseded before it began is not run at all.
            if (stop.stop_requested())
                return found;
            found.results = search(*tree, query);
            // Built on the worker as well, since putting together the paths of many nodes would
            // otherwise burden the main thread.
            found.rows = rowsOf(*tree, found.results.nodes);
            return found;
        },
        [this, searched = std::weak_ptr(tree)](Found found) { apply(searched, std::move(found)); });
}

void FindModel::apply(const std::weak_ptr<const ScanTree>& searched, Found found)
{
    // Every new tree starts a new search, which cancels this one; the check only guards that promise.
    const std::shared_ptr<const ScanTree> current = m_treeSource ? m_treeSource->tree() : nullptr;
    if (!current || !sameTree(searched, current))
        return;
    // The rows go in first and `answered` comes last, so its receivers see rows, total, time and
    // flags of one and the same search. It is sent even when none of them changed.
    setResults(std::move(found.rows), searched);
    setTotalMatches(found.results.totalMatches);
    setElapsed(found.results.elapsed);
    setUsedFuzzy(found.results.usedFuzzyMatching);
    setIsIndexing(false);
    Q_EMIT answered();
}

void FindModel::requestFocus()
{
    // A counter rather than a flag, so a second request in a row is a change of value too.
    ++m_focusRequest;
    Q_EMIT focusRequestChanged();
}

bool FindModel::hasQuery() const
{
    // A size of 0 and the date filter `any` count as not set; any single field that is set makes a
    // query, so kinds alone can search without text.
    return !m_text.isEmpty() || !m_kinds.empty() || m_minimumSize > 0
        || m_date != SearchQuery::DateFilter::any;
}

SearchQuery FindModel::query() const
{
    SearchQuery query;
    query.text = m_text.toStdString();
    query.kinds = m_kinds;
    query.minimumSize = m_minimumSize;
    query.date = m_date;
    query.fuzzy = true;
    // Caps the nodes that become rows; the total shown is taken from the search's answer, not from
    // the number of rows.
    query.limit = resultLimit;
    return query;
}

std::vector<std::int32_t> FindModel::results() const
{
    std::vector<std::int32_t> nodes;
    for (const Row& row : m_rows.rows())
        nodes.push_back(row.node);
    return nodes;
}

void FindModel::setResults(std::vector<Row> rows, std::weak_ptr<const ScanTree> tree)
{
    // Stored before the rows are compared, so equal rows found in a new tree still count as that
    // tree's results.
    m_resultsTree = std::move(tree);
    if (m_rows.assign(std::move(rows)))
        Q_EMIT resultsChanged();
}

void FindModel::setTotalMatches(qint64 total)
{
    if (assignChanged(m_totalMatches, total))
        Q_EMIT totalMatchesChanged();
}

void FindModel::setElapsed(double elapsed)
{
    if (assignChanged(m_elapsed, elapsed))
        Q_EMIT elapsedChanged();
}

void FindModel::setUsedFuzzy(bool usedFuzzy)
{
    if (assignChanged(m_usedFuzzy, usedFuzzy))
        Q_EMIT usedFuzzyChanged();
}

void FindModel::setIsIndexing(bool isIndexing)
{
    if (assignChanged(m_isIndexing, isIndexing))
        Q_EMIT isIndexingChanged();
}

QStringList FindModel::kindNames() const
{
    QStringList names;
    for (const FileKind kind : m_kinds)
        names.append(QString::fromUtf8(FileKinds::rawValue(kind)));
    return names;
}

void FindModel::setKindNames(const QStringList& names)
{
    std::set<FileKind> kinds;
    for (const QString& name : names) {
        // Unknown names are dropped; if none is known the set is empty, which lifts the kind
        // filter.
        if (const std::optional<FileKind> kind = FileKinds::fromRawValue(name.toStdString()))
            kinds.insert(*kind);
    }
    setKinds(std::move(kinds));
}

QString FindModel::dateName() const
{
    return QString::fromUtf8(DateFilters::rawValue(m_date));
}

void FindModel::setDateName(const QString& name)
{
    // An unknown name lifts the date filter, whereas toggleKind ignores one and leaves the query
    // alone.
    setDate(DateFilters::fromRawValue(name.toStdString()).value_or(SearchQuery::DateFilter::any));
}

} // namespace spacehound
