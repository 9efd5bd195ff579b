/*
 * Turns the find model's matches into the find page's table, with its order, selection, context
 * menu and texts. The find model keeps the rows; reorder() builds m_shown, the positions of those
 * rows in table order, and m_rowOfNode, which leads from a node back to its table row. Selection
 * and menu hold node numbers rather than rows, so they survive sorting, and reloadResults() drops
 * them when the tree changes. Filter edits go to the find model and come back as the signals
 * connected in follow().
 */
#include "FindPresenter.hpp"

#include <QCollator>
#include <QLocale>

#include <algorithm>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/FindModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/FindTexts.hpp"
#include "App/ViewCore/MapText.hpp"
#include "App/ViewCore/ScanTargetText.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

constexpr const char* findSource = "Find";

std::string groupSeparator()
{
    return QLocale().groupSeparator().toStdString();
}

QString utf8Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// True when both name the same tree, also after it was freed.
bool sameTree(const std::weak_ptr<const ScanTree>& a, const std::weak_ptr<const ScanTree>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// The cast, and the one back in sortColumn(), need both enums to give the same column the same
// number.
FindSort::Column sortColumnOf(FindPresenter::TableColumn column)
{
    return static_cast<FindSort::Column>(column);
}

} // namespace

FindPresenter::FindPresenter(QObject* parent)
    : QObject(parent)
    , m_home(Paths::home())
    , m_dates(DateFormatter::Style::date)
    , m_results(*this)
{
}

FindPresenter::~FindPresenter() = default;

void FindPresenter::setApp(AppModel* app)
{
    // Past this test m_app is used unchecked, so takeApp() must return true only with an app in
    // place.
    if (!takeApp(m_app, app, *this))
        return;
    m_kinds.setModel(m_app->find());
    follow(*m_app);
    // follow() reports later changes only, so what the app already holds is loaded and announced
    // here.
    reloadResults();
    Q_EMIT textChanged();
    Q_EMIT filtersChanged();
    Q_EMIT focusRequestChanged();
    Q_EMIT appChanged();
}

void FindPresenter::follow(AppModel& app)
{
    FindModel* find = app.find();
    connect(find, &FindModel::textChanged, this, &FindPresenter::textChanged);
    for (const auto signal : { &FindModel::minimumSizeChanged, &FindModel::dateChanged })
        connect(find, signal, this, &FindPresenter::filtersChanged);
    for (const auto signal : { &FindModel::hasQueryChanged, &FindModel::isIndexingChanged })
        connect(find, signal, this, &FindPresenter::pageChanged);
    // Results go through reloadResults() rather than straight to the signal, because the table
    // must be rebuilt before anyone reads it. The three signals below leave the rows alone and
    // only alter the status text.
    connect(find, &FindModel::resultsChanged, this, &FindPresenter::reloadResults);
    for (const auto signal :
        { &FindModel::totalMatchesChanged, &FindModel::elapsedChanged, &FindModel::usedFuzzyChanged })
        connect(find, signal, this, &FindPresenter::resultsChanged);
    connect(find, &FindModel::focusRequestChanged, this, &FindPresenter::focusRequestChanged);
    for (const auto signal : { &ScanModel::treeChanged, &ScanModel::targetChanged })
        connect(app.scan(), signal, this, &FindPresenter::pageChanged);
    // Staging changes the rows' marks and also whether the open menu may offer to stage.
    connect(app.tray(), &CleanupTray::indexChanged, this, [this] {
        m_results.refreshMarks();
        Q_EMIT menuChanged();
    });
}

// The page and its state.

QString FindPresenter::subtitle() const
{
    const std::shared_ptr<const ScanTree> tree = m_app ? m_app->scan()->tree() : nullptr;
    // Stays empty without a tree, so the subtitle gets no counts rather than zeros.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> counts;
    if (tree)
        counts = std::pair<std::uint64_t, std::uint64_t>(tree->totalFiles(), tree->totalDirectories());
    return ModelText::display(
        FindTexts::subtitle(counts, m_app ? scanPlaceName(m_app->scan()->target()) : "", groupSeparator()));
}

// The order of the tests decides: a missing tree outranks a missing query, and both outrank an
// empty table. Indexing shows as "preparing" only while nothing is listed, so rows already found
// stay visible during it.
FindPresenter::Content FindPresenter::content() const
{
    if (!m_app || !m_app->scan()->hasTree())
        return Content::scanFirst;
    const FindModel& find = *m_app->find();
    if (!find.hasQuery())
        return Content::typeToSearch;
    if (m_shown.empty())
        return find.isIndexing() ? Content::preparing : Content::noMatches;
    return Content::results;
}

QString FindPresenter::text() const
{
    return m_app ? m_app->find()->text() : QString();
}

void FindPresenter::setText(const QString& text)
{
    if (m_app)
        m_app->find()->setText(text);
}

QStringList FindPresenter::sizeOptions()
{
    QStringList labels;
    for (const FindTexts::SizeOption& option : FindTexts::sizeOptions)
        labels.append(QString::fromUtf8(option.label));
    return labels;
}

int FindPresenter::sizeIndex() const
{
    const auto index = FindTexts::sizeOptionIndex(m_app ? m_app->find()->minimumSize() : 0);
    // A minimum size that matches no option gives -1, which setSizeIndex() in turn ignores.
    return index ? static_cast<int>(*index) : -1;
}

void FindPresenter::setSizeIndex(int index)
{
    if (m_app && index >= 0 && index < static_cast<int>(FindTexts::sizeOptions.size()))
        m_app->find()->setMinimumSize(FindTexts::sizeOptions[static_cast<std::size_t>(index)].bytes);
}

QStringList FindPresenter::dateOptions()
{
    QStringList labels;
    for (const SearchQuery::DateFilter filter : DateFilters::allCases)
        labels.append(QString::fromUtf8(DateFilters::title(filter)));
    return labels;
}

int FindPresenter::dateIndex() const
{
    // The enum's number serves as the index, while setDateIndex() looks the filter up in allCases;
    // the two agree only while allCases follows the enum's numbering.
    return static_cast<int>(m_app ? m_app->find()->date() : SearchQuery::DateFilter::any);
}

void FindPresenter::setDateIndex(int index)
{
    if (m_app && index >= 0 && index < static_cast<int>(DateFilters::allCases.size()))
        m_app->find()->setDate(DateFilters::allCases[static_cast<std::size_t>(index)]);
}

QString FindPresenter::statusText() const
{
    if (!m_app)
        return {};
    const FindModel& find = *m_app->find();
    return utf8Text(FindTexts::status(
        find.resultCount(), find.totalMatches(), find.elapsed(), find.usedFuzzy(), groupSeparator()));
}

QString FindPresenter::addSelectedText() const
{
    return utf8Text(FindTexts::addToCleanup(selectedCount()));
}

FindPresenter::TableColumn FindPresenter::sortColumn() const
{
    // Until a column is clicked m_order is empty, and the table reports name, ascending. Otherwise
    // its first entry is the one reported.
    return m_order.empty() ? TableColumn::name : static_cast<TableColumn>(m_order.front().column);
}

bool FindPresenter::sortAscending() const
{
    return m_order.empty() || m_order.front().ascending;
}

int FindPresenter::focusRequest() const
{
    return m_app ? m_app->find()->focusRequest() : 0;
}

// Selection, menu and order are emptied before reorder() runs, since it sorts by m_order and takes
// the current row from the selection.
void FindPresenter::pageShown()
{
    m_selected.clear();
    m_menuNodes.clear();
    m_anchor = -1;
    m_current = -1;
    m_order.clear();
    reorder();
    Q_EMIT sortChanged();
    selectionEdited();
    Q_EMIT menuChanged();
}

void FindPresenter::search()
{
    if (m_app)
        m_app->find()->refresh();
}

void FindPresenter::clearText()
{
    setText(QString());
}

void FindPresenter::toggleKind(const QString& kind)
{
    if (m_app)
        m_app->find()->toggleKind(kind);
}

void FindPresenter::scanHome()
{
    if (m_app)
        m_app->scanHome();
}

// The rows.

void FindPresenter::reloadResults()
{
    const std::shared_ptr<const ScanTree> tree = m_app ? m_app->find()->resultsTree() : nullptr;
    // Node numbers of another tree mean other files: the selection goes with its tree.
    if (!tree || !sameTree(m_tree, tree)) {
        m_selected.clear();
        m_menuNodes.clear();
        m_anchor = -1;
        m_current = -1;
    }
    // Remembered only after the comparison above, which needs the tree of the previous results.
    m_tree = tree;
    // Made anew with each set of results, so a changed locale takes effect with the next one.
    m_dates = DateFormatter(DateFormatter::Style::date, QLocale().name().toStdString());
    reorder();
    Q_EMIT resultsChanged();
    Q_EMIT pageChanged();
}

// Rebuilds all that depends on the row order, and so has to run whenever the find model's rows or
// m_order change. The steps build on each other: m_shown first, then m_rowOfNode from it, then the
// pruning of selection and menu, and only then the notice to m_results and the signals.
void FindPresenter::reorder()
{
    // A named empty vector lets the reference below bind to either side without copying the rows.
    const std::vector<FindModel::Row> empty;
    const std::vector<FindModel::Row>& rows = m_app ? m_app->find()->rows() : empty;
    // Both vectors are complete before the first key is built from them and outlive the sort, so a
    // key may refer to their strings.
    std::vector<std::string> folders;
    std::vector<std::string> kindTitles;
    folders.reserve(rows.size());
    kindTitles.reserve(rows.size());
    std::vector<FindSort::Row> keys;
    keys.reserve(rows.size());
    for (const FindModel::Row& row : rows) {
        folders.push_back(Paths::parent(row.path));
        kindTitles.push_back(row.kindTitle());
    }
    for (std::size_t index = 0; index < rows.size(); ++index)
        keys.push_back({ rows[index].name, rows[index].size, kindTitles[index],
            rows[index].modified.secondsSince1970, folders[index] });
    QCollator collator;
    // Digits compare as numbers: "file2" comes before "file10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The result holds positions, not rows. With rows b, a, c sorted by name it is {1, 0, 2}, so
    // table row 0 is rows[1].
    m_shown = FindSort::sorted(keys, m_order, [&](std::string_view a, std::string_view b) {
        return collator.compare(QString::fromUtf8(a), QString::fromUtf8(b));
    });
    m_rowOfNode.clear();
    for (std::size_t row = 0; row < m_shown.size(); ++row)
        m_rowOfNode.emplace(rows[m_shown[row]].node, static_cast<int>(row));
    // A match that is no longer listed is no longer selected.
    std::erase_if(m_selected, [this](std::int32_t node) { return !m_rowOfNode.contains(node); });
    std::erase_if(m_menuNodes, [this](std::int32_t node) { return !m_rowOfNode.contains(node); });
    // The anchor is a row number and a shorter list can leave it past the end, where clickRow()
    // would find no row to take a node from.
    if (m_anchor >= static_cast<int>(m_shown.size()))
        m_anchor = -1;
    // The set is ordered by node number, so with several selected the current row is that of the
    // lowest number, not necessarily the topmost.
    m_current = m_selected.empty() ? -1 : rowOf(*m_selected.begin());
    m_results.replaceRows();
    Q_EMIT selectionChanged();
    Q_EMIT menuChanged();
}

// Goes from a table row through m_shown to the find model's row, and gives null without an app or
// for a row out of range. The pointer leads into the find model's own vector, so use it at once
// and don't keep it past a change of results.
const FindModel::Row* FindPresenter::rowAt(int row) const
{
    if (!m_app || row < 0 || row >= static_cast<int>(m_shown.size()))
        return nullptr;
    const std::vector<FindModel::Row>& rows = m_app->find()->rows();
    const std::size_t position = m_shown[static_cast<std::size_t>(row)];
    // The find model may already hold fewer rows than m_shown was built for, until reorder() has
    // run again.
    return position < rows.size() ? &rows[position] : nullptr;
}

// Gives -1 for a node that isn't listed; rowAt() turns that into null, so the two can be chained.
int FindPresenter::rowOf(std::int32_t node) const
{
    const auto found = m_rowOfNode.find(node);
    return found == m_rowOfNode.end() ? -1 : found->second;
}

bool FindPresenter::isSelected(int row) const
{
    const FindModel::Row* match = rowAt(row);
    return match && m_selected.contains(match->node);
}

bool FindPresenter::isStaged(int row) const
{
    const FindModel::Row* match = rowAt(row);
    // m_app needs no test of its own, because rowAt() finds no match without it.
    return match && m_app->tray()->isStaged(match->path);
}

void FindPresenter::sortBy(TableColumn column)
{
    // The old order goes in and the new one comes back, so earlier clicks can still count;
    // reorder() must follow for the table to show it.
    m_order = FindSort::clicked(std::move(m_order), sortColumnOf(column));
    reorder();
    Q_EMIT sortChanged();
}

QList<double> FindPresenter::columnWidths(double width) const
{
    const FindSort::ColumnWidths widths = FindSort::columnWidths(width);
    return { widths.name, widths.size, widths.kind, widths.modified, widths.where };
}

// The selection.

void FindPresenter::clickRow(int row, int modifiers)
{
    // A plain click selects one row, Ctrl toggles one, and Shift selects a range; with both keys
    // held, Shift wins. A row that isn't there changes nothing.
    const FindModel::Row* match = rowAt(row);
    if (!match)
        return;
    if (modifiers & Qt::ShiftModifier) {
        // The range runs from the anchor, which stays put: with anchor 2, Shift on row 5 selects 2
        // to 5, and Shift on row 0 then selects 0 to 2. Without an anchor the clicked row becomes
        // it.
        const int from = m_anchor >= 0 ? m_anchor : row;
        m_selected.clear();
        for (int between = std::min(from, row); between <= std::max(from, row); ++between)
            m_selected.insert(rowAt(between)->node);
        m_anchor = from;
    } else if (modifiers & Qt::ControlModifier) {
        // erase() returns 0 when the node wasn't selected, and only then is it added.
        if (!m_selected.erase(match->node))
            m_selected.insert(match->node);
        m_anchor = row;
    } else {
        m_selected = { match->node };
        m_anchor = row;
    }
    // The current row follows the click even when Ctrl has just deselected that row.
    m_current = row;
    selectionEdited();
}

void FindPresenter::moveCurrent(int delta, bool extend)
{
    if (m_shown.empty())
        return;
    const int last = static_cast<int>(m_shown.size()) - 1;
    // Without a current row, moving down starts at the first row and moving up at the last.
    // Otherwise the step stops at the ends: in 10 rows, 8 plus 5 gives 9.
    const int row = m_current < 0 ? (delta > 0 ? 0 : last) : std::clamp(m_current + delta, 0, last);
    // Extending is a Shift click, so it grows or shrinks the range from the same anchor.
    clickRow(row, extend ? Qt::ShiftModifier : Qt::NoModifier);
}

// For edits that leave the rows in place: the marks are refreshed without rebuilding the table.
void FindPresenter::selectionEdited()
{
    m_results.refreshMarks();
    Q_EMIT selectionChanged();
}

std::vector<std::int32_t> FindPresenter::nodesInTableOrder(const std::set<std::int32_t>& nodes) const
{
    // The table's order rather than the numbers', so the first of them is the first one shown.
    std::vector<std::int32_t> ordered(nodes.begin(), nodes.end());
    // A node that isn't listed has row -1 and would sort first; pathsOf() then skips it.
    std::ranges::sort(ordered, {}, [this](std::int32_t node) { return rowOf(node); });
    return ordered;
}

// Nodes without a row are left out, so the result can be shorter than the input. The order is
// kept.
std::vector<std::string> FindPresenter::pathsOf(const std::vector<std::int32_t>& nodes) const
{
    std::vector<std::string> paths;
    for (const std::int32_t node : nodes) {
        if (const FindModel::Row* match = rowAt(rowOf(node)))
            paths.push_back(match->path);
    }
    return paths;
}

QVariant FindPresenter::firstSelectedPath() const
{
    const std::vector<std::string> paths = pathsOf(nodesInTableOrder(m_selected));
    return paths.empty() ? QVariant() : QVariant(ModelText::exactBytes(paths.front()));
}

QVariant FindPresenter::pathAt(int row) const
{
    const FindModel::Row* match = rowAt(row);
    return match ? QVariant(ModelText::exactBytes(match->path)) : QVariant();
}

// Shared by selection and menu; with no path left, staging isn't called at all.
void FindPresenter::stage(const std::vector<std::int32_t>& nodes)
{
    const std::vector<std::string> paths = pathsOf(nodes);
    if (m_app && !paths.empty())
        m_app->staging()->stage(paths, findSource);
}

void FindPresenter::stageSelection()
{
    stage(nodesInTableOrder(m_selected));
}

// The context menu.

int FindPresenter::prepareMenu(int row)
{
    // A row within the selection opens the menu for the whole selection, any other row for itself
    // alone, without changing what is selected. With nodes 4 and 7 selected, the menu on 7 acts on
    // both and the menu on 9 only on 9.
    const FindModel::Row* match = rowAt(row);
    if (!match)
        m_menuNodes.clear();
    else if (m_selected.contains(match->node))
        m_menuNodes = m_selected;
    else
        m_menuNodes = { match->node };
    Q_EMIT menuChanged();
    return menuCount();
}

QVariant FindPresenter::menuPath() const
{
    const std::vector<std::string> paths = pathsOf(nodesInTableOrder(m_menuNodes));
    // Null for several rows as well as for none, since one path can't stand for them.
    return paths.size() == 1 ? QVariant(ModelText::exactBytes(paths.front())) : QVariant();
}

bool FindPresenter::menuCanStage() const
{
    const std::vector<std::string> paths = pathsOf(nodesInTableOrder(m_menuNodes));
    // Only a single row can pass, and only if neither it nor a folder around it is staged.
    return paths.size() == 1 && m_app && !m_app->tray()->isStaged(paths.front())
        && !m_app->tray()->stagedFolderHolding(paths.front());
}

QString FindPresenter::menuInsideStagedText() const
{
    // The tray would take nothing more for it, so the menu says why in place of a silent "Add to Cleanup".
    const std::vector<std::string> paths = pathsOf(nodesInTableOrder(m_menuNodes));
    if (paths.size() != 1 || !m_app || !m_app->tray()->stagedFolderHolding(paths.front()))
        return {};
    // The length is passed along, so the text needs no terminating zero.
    return QString::fromUtf8(MapText::insideStagedFolderShort.data(),
        static_cast<qsizetype>(MapText::insideStagedFolderShort.size()));
}

QString FindPresenter::menuAddText() const
{
    return utf8Text(FindTexts::addToCleanup(menuCount()));
}

QVariantList FindPresenter::menuPaths() const
{
    QVariantList paths;
    for (const std::string& path : pathsOf(nodesInTableOrder(m_menuNodes)))
        paths.append(ModelText::exactBytes(path));
    return paths;
}

void FindPresenter::stageMenuRows()
{
    // Uses the nodes kept by prepareMenu(), which may differ from the selection.
    stage(nodesInTableOrder(m_menuNodes));
}

} // namespace spacehound
