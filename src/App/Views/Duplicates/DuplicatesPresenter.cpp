/*
 * Turns the state of the app model's duplicates search, scan, settings and cleanup tray into the
 * texts, flags and rows the duplicates page binds to. Most getters compute their answer from the
 * models when called, so a property stays right only if its notify signal fires whenever a model
 * value it reads changes; follow() wires that up. The exceptions are the group rows, the hash
 * index and the date formatter, which reloadGroups() rebuilds together. User actions go the other
 * way, straight to the models, and their effects come back through the same signals.
 */
#include "DuplicatesPresenter.hpp"

#include <QLocale>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/DuplicateTexts.hpp"
#include "App/ViewCore/ScanTargetText.hpp"
#include "App/Views/Files/PathValue.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

using PhaseKind = DuplicatesModel::PhaseKind;

// The default locale's thousands separator as UTF-8, because the DuplicateTexts functions work on
// std::string. It is read on each call, so a changed default locale shows the next time a text is
// built.
std::string groupSeparator()
{
    return QLocale().groupSeparator().toStdString();
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Needs a group with at least one file, since front() on an empty list is undefined;
// reloadGroups() skips empty groups before calling this. The hash and lead path go over as exact
// bytes, so they still match the model's keys when the page hands them back, while the name is
// converted for display.
DuplicateGroupList::Row rowOf(const DuplicateGroup& group)
{
    const std::string& lead = group.files.front().path;
    return { ModelText::exactBytes(group.hash), ModelText::exactBytes(lead),
        ModelText::display(Paths::lastComponent(lead)),
        text(DuplicateTexts::copiesLine(
            static_cast<std::int64_t>(group.files.size()), ModelText::bytes(group.size).toStdString())),
        ModelText::bytes(group.reclaimableBytes()) };
}

} // namespace

DuplicatesPresenter::DuplicatesPresenter(QObject* parent)
    : QObject(parent)
    , m_home(Paths::home())
    , m_dates(DateFormatter::Style::dateAndTime)
{
}

// When takeApp() returns false nothing is connected or announced. Otherwise the signals are
// connected first, then the rows are rebuilt, and appChanged comes last, so its listeners find the
// new groups already in place.
void DuplicatesPresenter::setApp(AppModel* app)
{
    if (!takeApp(m_app, app, *this))
        return;
    follow(*m_app);
    reloadGroups();
    Q_EMIT strategyChanged();
    Q_EMIT progressChanged();
    Q_EMIT appChanged();
}

void DuplicatesPresenter::follow(AppModel& app)
{
    DuplicatesModel* duplicates = app.duplicates();
    connect(duplicates, &DuplicatesModel::phaseChanged, this, &DuplicatesPresenter::stateChanged);
    connect(duplicates, &DuplicatesModel::progressChanged, this, &DuplicatesPresenter::progressChanged);
    connect(duplicates, &DuplicatesModel::groupsChanged, this, &DuplicatesPresenter::reloadGroups);
    connect(
        duplicates, &DuplicatesModel::selectionChanged, this, &DuplicatesPresenter::selectionOrTrayChanged);
    connect(duplicates, &DuplicatesModel::strategyChanged, this, &DuplicatesPresenter::strategyChanged);
    // selectedDetail contains the strategy's title but is notified by selectionChanged, so a new
    // strategy has to raise that signal as well as its own.
    connect(duplicates, &DuplicatesModel::strategyChanged, this, &DuplicatesPresenter::selectionChanged);
    connect(app.tray(), &CleanupTray::indexChanged, this, &DuplicatesPresenter::selectionOrTrayChanged);
    // canReview reads the tray's item count, so the bar must refresh here; the copies' marks
    // depend on the tray's index and follow indexChanged instead.
    connect(app.tray(), &CleanupTray::itemsChanged, this, &DuplicatesPresenter::selectionChanged);
    // content, canFind and idleMessage depend on whether there is a tree and on what was scanned.
    for (const auto signal : { &ScanModel::treeChanged, &ScanModel::targetChanged })
        connect(app.scan(), signal, this, &DuplicatesPresenter::stateChanged);
    // The idle message quotes the minimum size.
    connect(
        app.settings(), &AppSettings::duplicateMinimumSizeChanged, this, &DuplicatesPresenter::stateChanged);
}

// Rebuilds what is cached from the model's groups. The index is cleared even without an app, so
// group() finds nothing then and the list becomes empty.
void DuplicatesPresenter::reloadGroups()
{
    m_dates = DateFormatter(DateFormatter::Style::dateAndTime, QLocale().name().toStdString());
    m_groupIndex.clear();
    std::vector<DuplicateGroupList::Row> rows;
    if (m_app) {
        const std::vector<DuplicateGroup>& groups = m_app->duplicates()->groups();
        rows.reserve(groups.size());
        for (std::size_t position = 0; position < groups.size(); ++position) {
            // A skipped group leaves a gap between row numbers and model positions: with groups A,
            // an empty one and C, C is row 1 but is indexed at position 2. The index must
            // therefore store the model position, not the row.
            if (groups[position].files.empty())
                continue;
            m_groupIndex.emplace(groups[position].hash, position);
            rows.push_back(rowOf(groups[position]));
        }
    }
    // The rows are set before the signals because groupCountText, showsBar and headerAction read
    // m_groups. stateChanged is needed too, since the header button switches on whether there are
    // rows.
    m_groups.setRows(std::move(rows));
    Q_EMIT groupsChanged();
    Q_EMIT stateChanged();
    selectionOrTrayChanged();
}

void DuplicatesPresenter::selectionOrTrayChanged()
{
    Q_EMIT selectionChanged();
    Q_EMIT copiesChanged();
}

// The pointer leads into the model's own vector, so use it at once and don't keep it across a
// change of groups. The range check covers an index built from a longer list than the model holds
// now.
const DuplicateGroup* DuplicatesPresenter::group(const std::string& hash) const
{
    const auto found = m_groupIndex.find(hash);
    if (!m_app || found == m_groupIndex.end())
        return nullptr;
    const std::vector<DuplicateGroup>& groups = m_app->duplicates()->groups();
    return found->second < groups.size() ? &groups[found->second] : nullptr;
}

bool DuplicatesPresenter::isSelected(const std::string& path) const
{
    return m_app && m_app->duplicates()->selection().contains(path);
}

// A copy can have several names, and one unstaged name is enough to make this false.
bool DuplicatesPresenter::isStaged(const std::string& path) const
{
    if (!m_app)
        return false;
    return std::ranges::all_of(m_app->duplicates()->namesOf(path),
        [&](const std::string& name) { return m_app->tray()->isStaged(name); });
}

// Counts copies, not names: with three selected and one of them fully staged, the result is 2.
std::int64_t DuplicatesPresenter::unstagedCount() const
{
    if (!m_app)
        return 0;
    std::int64_t unstaged = 0;
    for (const std::string& path : m_app->duplicates()->selection()) {
        if (!isStaged(path))
            ++unstaged;
    }
    return unstaged;
}

std::vector<std::string> DuplicatesPresenter::selectedPaths() const
{
    // In the order the page lists them, so the first refusal an alert names is the first one shown.
    std::vector<std::string> paths;
    if (!m_app)
        return paths;
    const PathSelection& selection = m_app->duplicates()->selection();
    // Walks the groups rather than the selection itself, which only answers whether it contains a
    // path.
    for (const DuplicateGroup& group : m_app->duplicates()->groups()) {
        for (const DuplicateFile& file : group.files) {
            if (selection.contains(file.path))
                paths.push_back(file.path);
        }
    }
    return paths;
}

// A missing tree wins over any phase of the search, so old results are not offered without a scan.
// An unlisted phase would fall out of the switch and read as failed.
DuplicatesPresenter::Content DuplicatesPresenter::content() const
{
    if (!m_app || !m_app->scan()->hasTree())
        return Content::scanFirst;
    switch (m_app->duplicates()->phaseKind()) {
    case PhaseKind::idle:
        return Content::idle;
    case PhaseKind::running:
        return Content::running;
    case PhaseKind::finished:
        return m_app->duplicates()->groups().empty() ? Content::noDuplicates : Content::groups;
    case PhaseKind::failed:
        break;
    }
    return Content::failed;
}

// A running search offers stop even while earlier rows are still listed. Otherwise the rows
// decide, so a failed search that left rows behind offers lookAgain.
DuplicatesPresenter::HeaderAction DuplicatesPresenter::headerAction() const
{
    if (m_app && m_app->duplicates()->phaseKind() == PhaseKind::running)
        return HeaderAction::stop;
    return showsBar() ? HeaderAction::lookAgain : HeaderAction::findDuplicates;
}

bool DuplicatesPresenter::canFind() const
{
    return m_app && m_app->scan()->hasTree();
}

QString DuplicatesPresenter::idleMessage() const
{
    if (!m_app)
        return {};
    return ModelText::display(
        DuplicateTexts::idleMessage(ModelText::bytes(m_app->settings()->duplicateMinimumSize()).toStdString(),
            scanPlaceName(m_app->scan()->target())));
}

QString DuplicatesPresenter::failureMessage() const
{
    return m_app ? m_app->duplicates()->failureMessage() : QString();
}

QString DuplicatesPresenter::strategyTitle() const
{
    return m_app ? ModelText::display(m_app->duplicates()->strategy().title()) : QString();
}

QString DuplicatesPresenter::stageText() const
{
    return m_app ? m_app->duplicates()->stageTitle() + QStringLiteral("\u2026") : QString();
}

// A total of zero gives no bar; this check also guards the division in progressFraction().
bool DuplicatesPresenter::showsProgressBar() const
{
    return m_app && m_app->duplicates()->total() >= 1;
}

double DuplicatesPresenter::progressFraction() const
{
    if (!showsProgressBar())
        return 0;
    const DuplicatesModel& duplicates = *m_app->duplicates();
    // 30 of 120 gives 0.25; a completed count that overshoots, such as 130 of 120, is held at 1.0.
    return std::clamp(
        static_cast<double>(duplicates.completed()) / static_cast<double>(duplicates.total()), 0.0, 1.0);
}

QString DuplicatesPresenter::progressCountText() const
{
    if (!m_app)
        return {};
    return text(DuplicateTexts::progressCount(
        m_app->duplicates()->completed(), m_app->duplicates()->total(), groupSeparator()));
}

// Counts the rows shown, so groups without files are not included.
QString DuplicatesPresenter::groupCountText() const
{
    return QLocale().toString(m_groups.count());
}

QString DuplicatesPresenter::reclaimableText() const
{
    return ModelText::bytes(m_app ? m_app->duplicates()->reclaimableBytes() : 0);
}

QString DuplicatesPresenter::leftOutNote() const
{
    const int count = m_app ? m_app->duplicates()->leftOutCount() : 0;
    return ModelText::display(DuplicateTexts::leftOutNote(count, groupSeparator()));
}

QString DuplicatesPresenter::selectedBytesText() const
{
    return ModelText::bytes(m_app ? m_app->duplicates()->selectedBytes() : 0);
}

QString DuplicatesPresenter::selectedDetail() const
{
    if (!m_app)
        return {};
    return ModelText::display(DuplicateTexts::selectedDetail(
        m_app->duplicates()->selectedCount(), m_app->duplicates()->strategy().title(), groupSeparator()));
}

bool DuplicatesPresenter::showsBar() const
{
    return m_groups.count() > 0;
}

QString DuplicatesPresenter::selectionLine() const
{
    return text(DuplicateTexts::selectionLine(m_app ? m_app->duplicates()->selectedCount() : 0,
        selectedBytesText().toStdString(), groupSeparator()));
}

// Works from the same two numbers as allInCleanup() and addButtonText(), so the line, its colour
// and the button change together.
QString DuplicatesPresenter::barStatusText() const
{
    const std::int64_t selected = m_app ? m_app->duplicates()->selectedCount() : 0;
    return text(DuplicateTexts::barStatusText(selected, unstagedCount(), groupSeparator()));
}

bool DuplicatesPresenter::allInCleanup() const
{
    const std::int64_t selected = m_app ? m_app->duplicates()->selectedCount() : 0;
    return DuplicateTexts::barStatus(selected, unstagedCount()) == DuplicateTexts::BarStatus::allInCleanup;
}

QString DuplicatesPresenter::addButtonText() const
{
    const std::int64_t selected = m_app ? m_app->duplicates()->selectedCount() : 0;
    return text(DuplicateTexts::addButtonTitle(selected, unstagedCount()));
}

// False both when nothing is selected and when the whole selection is already staged.
bool DuplicatesPresenter::canAdd() const
{
    return unstagedCount() > 0;
}

// A tray with items is enough, even with no copy selected.
bool DuplicatesPresenter::canReview() const
{
    return m_app && (m_app->duplicates()->selectedCount() > 0 || m_app->tray()->count() > 0);
}

void DuplicatesPresenter::findDuplicates()
{
    if (m_app)
        m_app->findDuplicates();
}

void DuplicatesPresenter::stop()
{
    if (m_app)
        m_app->duplicates()->cancel();
}

void DuplicatesPresenter::scanHome()
{
    if (m_app)
        m_app->scanHome();
}

void DuplicatesPresenter::keepNewest()
{
    if (m_app)
        m_app->duplicates()->keepNewest();
}

void DuplicatesPresenter::keepOldest()
{
    if (m_app)
        m_app->duplicates()->keepOldest();
}

// The folder is taken as path bytes; a URL that yields none leaves the current strategy and picks
// alone.
void DuplicatesPresenter::keepInFolder(const QUrl& folder)
{
    const std::string path = PathValue::bytes(QVariant(folder));
    if (m_app && !path.empty())
        m_app->duplicates()->chooseStrategy(KeepStrategy::preferredFolder(path));
}

bool DuplicatesPresenter::toggle(const QByteArray& path)
{
    return m_app && m_app->duplicates()->toggleSelected(path);
}

// Passes the whole selection, copies already in the tray included; staging decides what to do with
// those.
void DuplicatesPresenter::addToCleanup()
{
    if (m_app)
        m_app->staging()->stageDuplicates(selectedPaths());
}

void DuplicatesPresenter::review()
{
    if (m_app)
        m_app->staging()->stageDuplicatesAndReview(selectedPaths());
}

} // namespace spacehound
