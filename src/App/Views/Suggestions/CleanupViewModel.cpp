/*
 * Flattens the cleanup groups and the tray into one list of rows, and passes the page's actions on
 * to the app model. Model signals enter at different depths: rebuild works out the sections and
 * runs into refreshTray, which runs into refreshRows, so a change in the tray lays out rows from
 * the sections already in m_data. Every layout starts from an empty vector and reads m_data, the
 * tray and the two sets of group titles before handing the result to m_rows. Staging actions touch
 * no row themselves; the page catches up when the tray's signals arrive.
 */
#include "CleanupViewModel.hpp"

#include <QDesktopServices>

#include <algorithm>
#include <iterator>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/CountFormatter.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

using Group = CleanupModel::Group;

Qt::CheckState qtCheckState(CheckState state)
{
    switch (state) {
    case CheckState::on:
        return Qt::Checked;
    case CheckState::mixed:
        return Qt::PartiallyChecked;
    case CheckState::off:
        return Qt::Unchecked;
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler that checks switches can point out a new enumerator.
    return Qt::Unchecked;
}

using Kind = SuggestionRowList::Kind;

// Decoding replaces malformed UTF-8, so this suits titles and ids. A row's path is kept through
// ModelText::exactBytes instead, because the page hands it back to stage or unstage the item.
QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString bytesText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

// A rule's link is opened with the desktop's handler only for the kinds of place the shipped rule book
// links to: web pages and the Trash ("trash:///", which the file manager shows). Any other scheme (a
// file, a program's own address) is not opened from a rule.
bool isOpenableLink(const QUrl& url)
{
    static const QStringList schemes { QStringLiteral("https"), QStringLiteral("http"),
        QStringLiteral("trash") };
    // QUrl lowers the case of a scheme as it parses, so "HTTPS" matches too. A relative link has
    // an empty scheme, which is not in the list.
    return url.isValid() && schemes.contains(url.scheme());
}

} // namespace

CleanupViewModel::CleanupViewModel(QObject* parent)
    : QObject(parent)
    , m_home(text(Paths::home()))
{
}

CleanupViewModel::~CleanupViewModel() = default;

void CleanupViewModel::setApp(AppModel* app)
{
    // The lines below use m_app without a null check, so a true answer has to mean that it is set.
    // On false the connections stay as they are and appChanged is not emitted.
    if (!takeApp(m_app, app, *this))
        return;
    m_fieldGuide.reset();
    // Has to exist before the rebuild below, since candidateRow dereferences it without a check.
    m_fieldGuide.emplace(m_app->fieldGuide());
    CleanupModel* cleanup = m_app->cleanup();
    // The groups, not the analysis: the model republishes its groups after it announces the analysis.
    connect(cleanup, &CleanupModel::groupsChanged, this, &CleanupViewModel::rebuild);
    // These four signals affect only properties worked out on reading, such as progressText and
    // showsScanNote, so the rows are left alone.
    connect(cleanup, &CleanupModel::isAnalyzingChanged, this, &CleanupViewModel::pageChanged);
    connect(cleanup, &CleanupModel::currentRuleChanged, this, &CleanupViewModel::pageChanged);
    connect(m_app->scan(), &ScanModel::treeChanged, this, &CleanupViewModel::pageChanged);
    connect(m_app->scan(), &ScanModel::phaseChanged, this, &CleanupViewModel::pageChanged);
    connect(m_app->tray(), &CleanupTray::itemsChanged, this, &CleanupViewModel::refreshTray);
    // Lays out the rows without trayChanged: the tray bar's figures are announced only by
    // itemsChanged and by a rebuild.
    connect(m_app->tray(), &CleanupTray::indexChanged, this, &CleanupViewModel::refreshRows);
    connect(m_app->lasting(), &LastingSpaceModel::summariesChanged, this, &CleanupViewModel::rebuild);
    // The signals report only later changes, so what the models already hold is read once here.
    rebuild();
    Q_EMIT appChanged();
}

LastingLookup CleanupViewModel::lasting() const
{
    // The lookup holds a guarded pointer rather than this object, so one that outlives the
    // lasting-space model answers nullopt instead of reaching into a deleted object.
    return [lasting = QPointer(m_app ? m_app->lasting() : nullptr)](
               const std::string& ruleID) { return lasting ? lasting->summary(ruleID) : std::nullopt; };
}

void CleanupViewModel::rebuild()
{
    m_data = m_app ? CleanupSections::build(m_app->cleanup()->groups(), lasting())
                   : std::vector<CleanupSectionData> {};
    refreshTray();
}

void CleanupViewModel::refreshTray()
{
    // Rows come first, so a handler of trayChanged finds the list already matching the tray.
    refreshRows();
    Q_EMIT trayChanged();
}

void CleanupViewModel::refreshRows()
{
    std::vector<SuggestionRow> rows;
    if (m_app) {
        for (const CleanupSectionData& section : m_data)
            appendSection(rows, section);
        appendOtherItems(rows);
    }
    m_rows.setRows(std::move(rows));
    // Emitted on every layout because showsEmptyState depends on the groups and the tray, which
    // have no page signal of their own here.
    Q_EMIT pageChanged();
}

void CleanupViewModel::appendSection(std::vector<SuggestionRow>& rows, const CleanupSectionData& section)
{
    SuggestionRow heading;
    heading.kind = Kind::sectionHeading;
    heading.key = SuggestionRowList::keyOf(Kind::sectionHeading, QByteArray::fromStdString(section.id));
    heading.title = text(section.title);
    heading.needsAccess = section.needsAccess;
    // A section that found nothing shows no size at all, rather than a zero.
    heading.sizeText = section.foundAnything() ? bytesText(section.totalBytes()) : QString();
    rows.push_back(std::move(heading));
    // An index, not a reference: the vector may reallocate as the groups are appended.
    const std::size_t first = rows.size();
    for (const Group& group : section.groups) {
        appendGroup(rows, group);
        // The line belongs under the whole group, so it goes on whichever row came last: the
        // group's own row when collapsed, otherwise its last result row or the "Show all" link.
        rows.back().divider = true;
    }
    // Without groups there is no card, and rows.back() would be the heading.
    if (rows.size() == first)
        return;
    // For example, with the heading at 0, a collapsed group at 1, and an expanded one at 2 whose
    // rule at 3 shows candidates at 4 and 5, the card runs from 1 to 5. Dividers were set on 1 and
    // 5, and the one on 5 is cleared because the card ends there. A lone collapsed group is both
    // top and bottom.
    rows[first].cardTop = true;
    rows.back().cardBottom = true;
    rows.back().divider = false;
}

void CleanupViewModel::appendGroup(std::vector<SuggestionRow>& rows, const Group& group)
{
    rows.push_back(groupRow(group));
    // Read before the results are appended, while the last row is still the group's. Afterwards
    // the last row is the group's end, which is the group row itself if there are no results.
    if (rows.back().expanded) {
        appendResults(rows, group);
        rows.back().groupEnd = true;
    }
}

void CleanupViewModel::appendResults(std::vector<SuggestionRow>& rows, const Group& group)
{
    const bool showsAll = m_showingAll.contains(text(group.title));
    bool first = true;
    for (const RuleResult& result : group.results) {
        rows.push_back(ruleRow(group, result));
        rows.back().firstInGroup = first;
        first = false;
        // The cap holds for each rule, not for the group. If it were 5, rules with 3 and 8
        // candidates would show 3 and 5 rows.
        const std::size_t shown = showsAll
            ? result.candidates.size()
            : std::min(result.candidates.size(), static_cast<std::size_t>(CleanupSections::rowCap));
        for (std::size_t at = 0; at < shown; ++at)
            rows.push_back(candidateRow(group, result, result.candidates[at]));
    }
    if (!showsAll && CleanupSections::offersShowAll(group)) {
        SuggestionRow link;
        link.kind = Kind::showAll;
        link.key = SuggestionRowList::keyOf(Kind::showAll, QByteArray::fromStdString(group.title));
        link.group = text(group.title);
        // Counts all of the group's candidates, including those already on screen, not just the
        // hidden ones.
        link.title = text(CleanupTexts::showAll(
            CountFormatter::grouped(static_cast<std::int64_t>(group.candidates().size()))));
        rows.push_back(std::move(link));
    }
}

SuggestionRow CleanupViewModel::groupRow(const Group& group)
{
    const CleanupTray* tray = m_app->tray();
    const GroupStaging staging
        = CleanupSections::staging(group, [tray](const std::string& path) { return tray->isStaged(path); });
    SuggestionRow row;
    row.kind = Kind::group;
    // The title is the group's identity: it makes the key here, marks the group in m_expanded and
    // m_showingAll, and is what toggleGroup searches for. Titles therefore have to differ between
    // groups.
    row.key = SuggestionRowList::keyOf(Kind::group, QByteArray::fromStdString(group.title));
    row.group = text(group.title);
    row.title = row.group;
    row.category = QString::fromUtf8(rawValue(group.category));
    // The first rule lends the group its symbol; front() on an empty vector would be undefined.
    row.symbol = group.results.empty() ? QString() : text(group.results.front().rule.symbol);
    row.lead = QString::fromUtf8(rawValue(CleanupSections::lead(group, staging)));
    // No state means that the group cannot be staged, so the unchecked value on the next line is
    // only a filler.
    row.canStage = staging.state.has_value();
    row.checkState = staging.state ? qtCheckState(*staging.state) : Qt::Unchecked;
    row.checkLabel = "Stage all " + row.title;
    row.summary = text(CleanupSections::summaryLine(
        group, staging, CleanupSections::lastingNote(group, lasting()), CountFormatter::grouped));
    row.sizeText
        = group.results.empty() || group.candidates().empty() ? QString() : bytesText(group.totalBytes());
    row.expanded = m_expanded.contains(row.group);
    return row;
}

SuggestionRow CleanupViewModel::ruleRow(const Group& group, const RuleResult& result)
{
    const CleanupRule& rule = result.rule;
    SuggestionRow row;
    row.kind = Kind::rule;
    // The group's title is part of the key, so a rule id found in two groups still gives two
    // distinct rows.
    row.key = SuggestionRowList::keyOf(Kind::rule, QByteArray::fromStdString(group.title + '\n' + rule.id));
    row.group = text(group.title);
    row.title = text(rule.title);
    row.symbol = text(rule.symbol);
    row.category = QString::fromUtf8(rawValue(rule.category));
    row.detail = text(rule.explanation);
    row.reportOnly = rule.reportOnly;
    // Only a report-only rule offers the link as an action, though the link itself is filled in
    // for any rule that has one.
    row.showsOpen = rule.reportOnly && rule.link.has_value();
    row.link = rule.link ? text(*rule.link) : QString();
    row.note = result.note ? text(*result.note) : QString();
    return row;
}

SuggestionRow CleanupViewModel::candidateRow(
    const Group& group, const RuleResult& result, const CleanupCandidate& candidate)
{
    const bool staged = m_app->tray()->isStaged(candidate.path);
    const std::string home = m_home.toStdString();
    const std::optional<std::string> note = fieldGuideNote(m_fieldGuide->match(candidate.path));
    SuggestionRow row;
    row.kind = Kind::candidate;
    row.key = SuggestionRowList::keyOf(Kind::candidate,
        QByteArray::fromStdString(group.title + '\n' + result.rule.id + '\n' + candidate.path));
    row.group = text(group.title);
    row.path = ModelText::exactBytes(candidate.path);
    row.title = ModelText::display(CleanupTexts::candidateTitle(candidate));
    row.detail = ModelText::display(CleanupTexts::candidateDetail(candidate, home));
    // A field guide note takes the place of the path, which is shown, shortened, only when there
    // is no note.
    row.tooltip = note ? text(*note) : ModelText::display(Paths::abbreviatingHome(candidate.path, home));
    row.sizeText = bytesText(candidate.stats.allocatedSize);
    row.reportOnly = candidate.reportOnly;
    row.checkState = staged ? Qt::Checked : Qt::Unchecked;
    row.checkLabel
        = (staged ? "Unstage " : "Stage ") + ModelText::display(Paths::lastComponent(candidate.path));
    return row;
}

void CleanupViewModel::appendOtherItems(std::vector<SuggestionRow>& rows)
{
    const std::optional<CleanupAnalysis>& analysis = m_app->cleanup()->analysis();
    const std::string home = m_home.toStdString();
    std::vector<SuggestionRow> items;
    std::uint64_t total = 0;
    for (const StagedItem& item : m_app->tray()->items()) {
        // Tested against the whole analysis rather than the visible rows, so a candidate in a
        // collapsed group or past the cap is not listed a second time. Before there is an
        // analysis, every staged item lands here.
        if (analysis && analysis->candidate(item.path))
            continue;
        // Sums only the items listed here, so the heading can show less than trayTotal.
        total += item.stats.allocatedSize;
        SuggestionRow row;
        row.kind = Kind::otherItem;
        row.key = SuggestionRowList::keyOf(Kind::otherItem, ModelText::exactBytes(item.path));
        row.path = ModelText::exactBytes(item.path);
        row.title = ModelText::display(CleanupTexts::displayName(item.path));
        row.detail = ModelText::display(CleanupTexts::stagedElsewhereDetail(item.source, item.path, home));
        row.sizeText = bytesText(item.stats.allocatedSize);
        row.checkState = Qt::Checked;
        row.checkLabel = "Unstage " + row.title;
        row.divider = true;
        items.push_back(std::move(row));
    }
    // The heading is appended after this test, so it never stands without items.
    if (items.empty())
        return;
    SuggestionRow heading;
    heading.kind = Kind::otherHeading;
    heading.key = SuggestionRowList::keyOf(Kind::otherHeading, {});
    heading.title = QStringLiteral("Added from other views");
    heading.sizeText = bytesText(total);
    rows.push_back(std::move(heading));
    items.front().cardTop = true;
    items.back().cardBottom = true;
    items.back().divider = false;
    rows.insert(rows.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

bool CleanupViewModel::isAnalyzing() const
{
    return m_app && m_app->cleanup()->isAnalyzing();
}

QString CleanupViewModel::progressText() const
{
    const QString rule = m_app ? m_app->cleanup()->currentRuleText() : QString();
    return rule.isEmpty() ? QStringLiteral("Looking\u2026") : rule + QStringLiteral("\u2026");
}

bool CleanupViewModel::showsScanNote() const
{
    return m_app && !m_app->scan()->hasTree() && m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning;
}

bool CleanupViewModel::showsEmptyState() const
{
    return m_app && !isAnalyzing() && m_app->cleanup()->groups().empty() && m_app->tray()->count() == 0;
}

bool CleanupViewModel::trayIsEmpty() const
{
    return !m_app || m_app->tray()->count() == 0;
}

double CleanupViewModel::trayTotal() const
{
    // A QML number is a double, which holds whole byte counts exactly up to 2^53.
    return m_app ? static_cast<double>(m_app->tray()->totalBytes()) : 0;
}

QString CleanupViewModel::trayCountText() const
{
    return text(CleanupTexts::trayCount(m_app ? m_app->tray()->count() : 0, CountFormatter::grouped));
}

void CleanupViewModel::toggleGroup(const QString& title)
{
    if (!m_app)
        return;
    const CleanupTray* tray = m_app->tray();
    for (const CleanupSectionData& section : m_data) {
        for (const Group& group : section.groups) {
            if (text(group.title) != title)
                continue;
            // Worked out from the tray as it is now, not from the check state in the row. A group
            // without a state is left unchanged.
            const GroupStaging staging = CleanupSections::staging(
                group, [tray](const std::string& path) { return tray->isStaged(path); });
            if (staging.state)
                m_app->staging()->setStaged(staging.stageable, staging.clickStages());
            // Leaves both loops at once, so nothing in m_data is read after a call that may set
            // off signals.
            return;
        }
    }
}

void CleanupViewModel::toggleExpanded(const QString& title)
{
    // remove() returns false when the title was not in the set, which is the case where it has to
    // go in.
    if (!m_expanded.remove(title))
        m_expanded.insert(title);
    refreshRows();
}

void CleanupViewModel::showAll(const QString& title)
{
    // One way only: no code here takes a title out again, so collapsing and reopening the group
    // still shows everything.
    m_showingAll.insert(title);
    refreshRows();
}

void CleanupViewModel::toggleCandidate(const QByteArray& path)
{
    if (m_app)
        m_app->staging()->toggleStagedPath(path);
}

void CleanupViewModel::unstage(const QByteArray& path)
{
    if (m_app)
        m_app->tray()->unstagePath(path);
}

void CleanupViewModel::unstageAll()
{
    if (m_app)
        m_app->tray()->unstageAll();
}

void CleanupViewModel::review()
{
    if (m_app)
        m_app->staging()->requestCleanup();
}

void CleanupViewModel::lookAgain()
{
    if (m_app)
        m_app->analyze();
}

void CleanupViewModel::scanHome()
{
    if (m_app)
        m_app->scanHome();
}

void CleanupViewModel::showHelp()
{
    if (m_app)
        m_app->window()->setHelpTopic(WindowState::HelpTopic::suggestions);
}

void CleanupViewModel::openLink(const QString& link)
{
    // Strict parsing makes a malformed link invalid, which isOpenableLink refuses, where the
    // default mode would try to correct it.
    const QUrl url(link, QUrl::StrictMode);
    if (isOpenableLink(url))
        QDesktopServices::openUrl(url);
}

} // namespace spacehound
