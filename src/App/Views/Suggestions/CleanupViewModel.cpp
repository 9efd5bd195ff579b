#include "CleanupViewModel.hpp"

#include <QDesktopServices>

#include "App/Models/CountFormatter.hpp"
#include "App/Models/ModelText.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

using Group = CleanupModel::Group;

const QStringList sectionRoles { "title", "needsAccess", "totalText", "groups" };
const QStringList groupRoles { "title", "category", "symbol", "lead", "canStage", "checkState", "checkLabel",
    "summary", "sizeText", "offersShowAll", "showAllText", "results" };
const QStringList resultRoles { "title", "symbol", "category", "explanation", "reportOnly", "showsOpen",
    "link", "note", "candidates" };
const QStringList candidateRoles { "path", "title", "detail", "tooltip", "sizeText", "reportOnly", "staged",
    "checkState", "checkLabel", "beyondCap" };
const QStringList otherItemRoles { "path", "name", "detail", "sizeText", "checkLabel" };

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString bytesText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

QVariant optionalText(const std::optional<std::string>& value)
{
    return value ? QVariant(text(*value)) : QVariant(QString());
}

// A rule's link is opened with the desktop's handler only for the kinds of place the shipped rule book
// links to: web pages and the Trash ("trash:///", which the file manager shows). Any other scheme (a
// file, a program's own address) is not opened from a rule.
bool isOpenableLink(const QUrl& url)
{
    static const QStringList schemes { QStringLiteral("https"), QStringLiteral("http"),
        QStringLiteral("trash") };
    return url.isValid() && schemes.contains(url.scheme());
}

} // namespace

CleanupViewModel::CleanupViewModel(QObject* parent)
    : QObject(parent)
    , m_sections(sectionRoles)
    , m_otherItems(otherItemRoles)
    , m_guide(FieldGuide::standard(Paths::home()))
    , m_fieldGuide(m_guide)
    , m_home(text(Paths::home()))
{
}

CleanupViewModel::~CleanupViewModel() = default;

void CleanupViewModel::setApp(AppModel* app)
{
    if (!rebindApp(m_app, app, m_appConnections))
        return;
    if (m_app) {
        CleanupModel* cleanup = m_app->cleanup();
        // The groups, not the analysis: the model republishes its groups after it announces the analysis.
        m_appConnections.connect(cleanup, &CleanupModel::groupsChanged, this, &CleanupViewModel::rebuild);
        m_appConnections.connect(
            cleanup, &CleanupModel::isAnalyzingChanged, this, &CleanupViewModel::pageChanged);
        m_appConnections.connect(
            cleanup, &CleanupModel::currentRuleChanged, this, &CleanupViewModel::pageChanged);
        m_appConnections.connect(
            m_app->scan(), &ScanModel::treeChanged, this, &CleanupViewModel::pageChanged);
        m_appConnections.connect(
            m_app->scan(), &ScanModel::phaseChanged, this, &CleanupViewModel::pageChanged);
        m_appConnections.connect(
            m_app->tray(), &CleanupTray::itemsChanged, this, &CleanupViewModel::refreshTray);
        m_appConnections.connect(
            m_app->tray(), &CleanupTray::indexChanged, this, &CleanupViewModel::refreshStaging);
        m_appConnections.connect(
            m_app->lasting(), &LastingSpaceModel::summariesChanged, this, &CleanupViewModel::rebuild);
    }
    rebuild();
    Q_EMIT appChanged();
}

LastingLookup CleanupViewModel::lasting() const
{
    return [lasting = QPointer(m_app ? m_app->lasting() : nullptr)](
               const std::string& ruleID) { return lasting ? lasting->summary(ruleID) : std::nullopt; };
}

void CleanupViewModel::rebuild()
{
    m_data = m_app ? CleanupSections::build(m_app->cleanup()->groups(), lasting())
                   : std::vector<CleanupSectionData> {};
    refreshStaging();
    refreshTray();
}

void CleanupViewModel::refreshStaging()
{
    std::vector<QByteArray> usedGroupLists;
    QList<QVariantMap> rows;
    for (const CleanupSectionData& section : m_data) {
        const QByteArray key = QByteArray::fromStdString(section.id);
        QList<QVariantMap> groups;
        for (const Group& group : section.groups)
            groups.append(groupRow(group));
        KeyedListModel* list = child(m_groupLists, key, groupRoles);
        list->setRows(groups);
        usedGroupLists.push_back(key);
        rows.append({ { "key", text(section.id) }, { "title", text(section.title) },
            { "needsAccess", section.needsAccess },
            { "totalText", section.foundAnything() ? bytesText(section.totalBytes()) : QString() },
            { "groups", QVariant::fromValue<QObject*>(list) } });
    }
    m_sections.setRows(rows);
    prune(m_groupLists, usedGroupLists);
    std::vector<QByteArray> usedResults;
    std::vector<QByteArray> usedCandidates;
    for (const CleanupSectionData& section : m_data) {
        for (const Group& group : section.groups) {
            usedResults.push_back(QByteArray::fromStdString(group.title));
            for (const RuleResult& result : group.results)
                usedCandidates.push_back(QByteArray::fromStdString(group.title + '\n' + result.rule.id));
        }
    }
    prune(m_resultLists, usedResults);
    prune(m_candidateLists, usedCandidates);
    Q_EMIT pageChanged();
}

QVariantMap CleanupViewModel::groupRow(const Group& group)
{
    const CleanupTray* tray = m_app->tray();
    const GroupStaging staging
        = CleanupSections::staging(group, [tray](const std::string& path) { return tray->isStaged(path); });
    const std::vector<CleanupCandidate> candidates = group.candidates();
    QList<QVariantMap> results;
    for (const RuleResult& result : group.results)
        results.append(resultRow(group, result));
    KeyedListModel* resultList = child(m_resultLists, QByteArray::fromStdString(group.title), resultRoles);
    resultList->setRows(results);
    const std::string symbol = group.results.empty() ? std::string() : group.results.front().rule.symbol;
    return {
        { "key", text(group.title) },
        { "title", text(group.title) },
        { "category", QString::fromUtf8(rawValue(group.category)) },
        { "symbol", text(symbol) },
        { "lead", QString::fromUtf8(rawValue(CleanupSections::lead(group, staging))) },
        { "canStage", staging.state.has_value() },
        { "checkState", staging.state ? QString::fromUtf8(rawValue(*staging.state)) : QString() },
        { "checkLabel", "Stage all " + text(group.title) },
        { "summary",
            text(CleanupSections::summaryLine(
                group, staging, CleanupSections::lastingNote(group, lasting()), CountFormatter::grouped)) },
        { "sizeText", candidates.empty() ? QString() : bytesText(group.totalBytes()) },
        { "offersShowAll", CleanupSections::offersShowAll(group) },
        { "showAllText",
            text(CleanupTexts::showAll(
                CountFormatter::grouped(static_cast<std::int64_t>(candidates.size())))) },
        { "results", QVariant::fromValue<QObject*>(resultList) },
    };
}

QVariantMap CleanupViewModel::resultRow(const Group& group, const RuleResult& result)
{
    QList<QVariantMap> candidates;
    for (const CleanupCandidate& candidate : result.candidates)
        candidates.append(candidateRow(candidate, static_cast<int>(candidates.size())));
    KeyedListModel* list = child(
        m_candidateLists, QByteArray::fromStdString(group.title + '\n' + result.rule.id), candidateRoles);
    list->setRows(candidates);
    const CleanupRule& rule = result.rule;
    return {
        { "key", text(rule.id) },
        { "title", text(rule.title) },
        { "symbol", text(rule.symbol) },
        { "category", QString::fromUtf8(rawValue(rule.category)) },
        { "explanation", text(rule.explanation) },
        { "reportOnly", rule.reportOnly },
        { "showsOpen", rule.reportOnly && rule.link.has_value() },
        { "link", optionalText(rule.link) },
        { "note", optionalText(result.note) },
        { "candidates", QVariant::fromValue<QObject*>(list) },
    };
}

QVariantMap CleanupViewModel::candidateRow(const CleanupCandidate& candidate, int position)
{
    const bool staged = m_app->tray()->isStaged(candidate.path);
    const std::string home = m_home.toStdString();
    const std::optional<std::string> note = fieldGuideNote(m_fieldGuide.match(candidate.path));
    const QString last = ModelText::display(Paths::lastComponent(candidate.path));
    return {
        { "key", ModelText::exactBytes(candidate.path) },
        { "path", ModelText::exactBytes(candidate.path) },
        { "title", ModelText::display(CleanupTexts::candidateTitle(candidate)) },
        { "detail", ModelText::display(CleanupTexts::candidateDetail(candidate, home)) },
        { "tooltip", note ? text(*note) : ModelText::display(Paths::abbreviatingHome(candidate.path, home)) },
        { "sizeText", bytesText(candidate.stats.allocatedSize) },
        { "reportOnly", candidate.reportOnly },
        { "staged", staged },
        { "checkState", QString::fromUtf8(rawValue(staged ? CheckState::on : CheckState::off)) },
        { "checkLabel", (staged ? "Unstage " : "Stage ") + last },
        { "beyondCap", position >= CleanupSections::rowCap },
    };
}

void CleanupViewModel::refreshTray()
{
    QList<QVariantMap> rows;
    std::uint64_t total = 0;
    if (m_app) {
        const std::optional<CleanupAnalysis>& analysis = m_app->cleanup()->analysis();
        const std::string home = m_home.toStdString();
        for (const StagedItem& item : m_app->tray()->items()) {
            if (analysis && analysis->candidate(item.path))
                continue;
            total += item.stats.allocatedSize;
            const QString name = ModelText::display(CleanupTexts::displayName(item.path));
            rows.append({ { "key", ModelText::exactBytes(item.path) },
                { "path", ModelText::exactBytes(item.path) }, { "name", name },
                { "detail",
                    ModelText::display(CleanupTexts::stagedElsewhereDetail(item.source, item.path, home)) },
                { "sizeText", bytesText(item.stats.allocatedSize) }, { "checkLabel", "Unstage " + name } });
        }
    }
    m_otherItems.setRows(rows);
    m_otherTotalText = bytesText(total);
    Q_EMIT trayChanged();
    Q_EMIT pageChanged();
}

KeyedListModel* CleanupViewModel::child(Children& children, const QByteArray& key, const QStringList& roles)
{
    auto found = children.find(key);
    if (found == children.end())
        found = children.emplace(key, new KeyedListModel(roles, this)).first;
    return found->second;
}

void CleanupViewModel::prune(Children& children, const std::vector<QByteArray>& used)
{
    for (auto entry = children.begin(); entry != children.end();) {
        if (std::ranges::find(used, entry->first) != used.end()) {
            ++entry;
            continue;
        }
        // Views may still hold the list until their rows go.
        entry->second->deleteLater();
        entry = children.erase(entry);
    }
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
    return m_app ? static_cast<double>(m_app->tray()->totalBytes()) : 0;
}

QString CleanupViewModel::trayCountText() const
{
    return text(CleanupTexts::trayCount(m_app ? m_app->tray()->count() : 0));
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
            const GroupStaging staging = CleanupSections::staging(
                group, [tray](const std::string& path) { return tray->isStaged(path); });
            if (staging.state)
                m_app->setStaged(staging.stageable, staging.clickStages());
            return;
        }
    }
}

void CleanupViewModel::toggleCandidate(const QByteArray& path)
{
    if (m_app)
        m_app->toggleStagedPath(path);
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
        m_app->requestCleanup();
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
        m_app->setHelpTopic(AppModel::HelpTopic::suggestions);
}

void CleanupViewModel::openLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (isOpenableLink(url))
        QDesktopServices::openUrl(url);
}

} // namespace spacehound
