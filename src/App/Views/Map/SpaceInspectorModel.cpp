/*
 * Keeps a ready-to-show description of the map's inspected node and rebuilds it in refresh when
 * the explorer, the analysis, the excluded folders or the overlay change. refresh fills the plain
 * fields at once, then asks for the slower answers: the detail lines when the tree or node is
 * another, the guard's verdict when the path is not the one last asked about. Each request takes a
 * new generation number, and its callback drops the answer if the number has moved on. setExplorer
 * binds the explorer and followApp its app model, since either can change without the other.
 */
#include "SpaceInspectorModel.hpp"

#include <QDateTime>
#include <QLocale>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/CountFormatter.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/MapText.hpp"
#include "App/Views/AppBinding.hpp"
#include "SpaceExplorer.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

QString text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

MapText::Separators separators()
{
    return { ModelText::decimalSeparator(), QLocale().groupSeparator().toStdString() };
}

LabeledFact fact(const QString& label, const QString& value)
{
    return { label, value };
}

QDateTime localTime(const Date& date)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970));
}

} // namespace

SpaceInspectorModel::SpaceInspectorModel(QObject* parent)
    : QObject(parent)
{
}

void SpaceInspectorModel::setExplorer(SpaceExplorer* next)
{
    if (!rebind(m_explorer, next, this))
        return;
    if (m_explorer) {
        // coloringChanged also stands for the tray: the explorer recolours when the tray changes,
        // so the tray needs no connection of its own.
        for (const auto signal :
            { &SpaceExplorer::treeChanged, &SpaceExplorer::coloringChanged, &SpaceExplorer::sizesChanged })
            connect(m_explorer, signal, this, &SpaceInspectorModel::refresh);
        // The focus changes with every segment the pointer crosses; only another inspected node matters.
        connect(m_explorer, &SpaceExplorer::focusChanged, this, [this] {
            if (m_explorer->inspected() != m_node)
                refresh();
        });
        // QML may hand the explorer its app model only after handing the explorer to this inspector.
        connect(m_explorer, &SpaceExplorer::appChanged, this, &SpaceInspectorModel::followApp);
    }
    followApp();
    Q_EMIT explorerChanged();
    // followApp does nothing when the app model is the same as before, yet another explorer, or
    // none, still has to be shown.
    refresh();
}

void SpaceInspectorModel::followApp()
{
    AppModel* next = m_explorer ? m_explorer->app() : nullptr;
    if (next == m_app)
        return;
    if (m_app) {
        disconnect(m_app->cleanup(), nullptr, this, nullptr);
        disconnect(m_app->settings(), nullptr, this, nullptr);
        disconnect(m_app->scan(), nullptr, this, nullptr);
    }
    m_app = next;
    if (!m_app)
        return;
    connect(m_app->cleanup(), &CleanupModel::analysisChanged, this, &SpaceInspectorModel::refresh);
    // The guard's answer depends on the excluded folders, and on whether the item is still there: after a
    // cleanup or a put back it is asked again.
    connect(m_app->settings(), &AppSettings::excludedFoldersChanged, this, &SpaceInspectorModel::askAgain);
    connect(m_app->scan(), &ScanModel::overlayChanged, this, &SpaceInspectorModel::askAgain);
    askAgain();
}

void SpaceInspectorModel::askAgain()
{
    // An empty path differs from that of a described node, so refresh finds a mismatch and asks
    // the guard about the same item again.
    m_verdictPath.clear();
    refresh();
}

void SpaceInspectorModel::refresh()
{
    const ScanTree* tree = m_explorer && m_explorer->hasTree() ? m_explorer->tree().get() : nullptr;
    const std::int32_t node = tree ? m_explorer->inspected() : -1;
    // Compared before the members are overwritten. m_tree serves only for this comparison and as a
    // sign that there is a tree; it is not dereferenced.
    const bool sameNode = tree == m_tree && node == m_node;
    m_tree = tree;
    m_node = node;
    if (tree)
        describe(*tree);
    else
        m_path.clear();
    Q_EMIT changed();
    Q_EMIT canStageChanged();
    // A change of size or colour alone keeps the detail lines; only another node or tree clears
    // them and asks again.
    if (!sameNode) {
        m_detailLines.clear();
        Q_EMIT detailsChanged();
        askDetails();
    }
    // Without a tree both paths can be empty and so equal; the second test still lets askVerdict
    // drop the old answer.
    if (m_path != m_verdictPath || !tree)
        askVerdict();
}

void SpaceInspectorModel::describe(const ScanTree& tree)
{
    m_path = tree.path(m_node);
    m_title = ModelText::display(tree.name(m_node));
    const std::string home = Paths::home();
    m_pathLine = ModelText::display(m_path == home ? m_path : Paths::abbreviatingHome(m_path, home));
    m_size = static_cast<double>(m_explorer->effectiveSize(m_node));
    const auto note = MapText::sizeNote(
        tree.isDirectory(m_node), tree.logicalSize(m_node), tree.allocatedSize(m_node), separators());
    m_sizeNote = note ? text(note->text) : QString();
    m_sizeHelp = note ? text(note->help) : QString();
    m_facts = factsOf(tree);
    // Set before describeCategory, which picks its title by it; m_path likewise has to be ready
    // before describeTray.
    m_isStaged = m_explorer->isStaged(m_node);
    describeTray();
    describeCategory(tree);
}

void SpaceInspectorModel::describeTray()
{
    m_insideStaged.clear();
    const auto folder
        = m_explorer->app() ? m_explorer->app()->tray()->stagedFolderHolding(m_path) : std::nullopt;
    if (folder)
        m_insideStaged = text(
            MapText::insideStagedFolder(ModelText::display(Paths::lastComponent(*folder)).toStdString()));
}

QList<LabeledFact> SpaceInspectorModel::factsOf(const ScanTree& tree) const
{
    const QLocale locale;
    QList<LabeledFact> facts;
    if (tree.isDirectory(m_node)) {
        // Files are counted through the overlay, as the size is, while the folder count below is
        // the tree's own.
        const std::int64_t files = m_explorer->scan()->overlay().effectiveFiles(m_node, tree);
        facts.append(fact(QStringLiteral("Files"), text(CountFormatter::grouped(files))));
        facts.append(
            fact(QStringLiteral("Folders"), text(CountFormatter::grouped(tree.directoryCount(m_node)))));
    }
    const bool package = tree.flags(m_node).contains(NodeFlags::package);
    facts.append(fact(QStringLiteral("Kind"),
        package ? QStringLiteral("Package") : text(FileKinds::singularTitle(tree.kind(m_node)))));
    facts.append(
        fact(QStringLiteral("Modified"), ModelText::dateAndTime(localTime(tree.modifiedDate(m_node)))));
    const Date opened = tree.lastUsedDate(m_node);
    // Without this test a time of 0 would be shown as a date around 1 January 1970.
    if (opened.secondsSince1970 > 0)
        facts.append(fact(
            QStringLiteral("Last opened"), locale.toString(localTime(opened).date(), QLocale::ShortFormat)));
    return facts;
}

void SpaceInspectorModel::describeCategory(const ScanTree& tree)
{
    const auto category = m_explorer->nodeColoring().inheritedCategory(m_node, tree);
    m_category = category ? text(rawValue(*category)) : QString();
    m_reclaimTitle.clear();
    m_reclaimExplanation.clear();
    if (!category)
        return;
    m_reclaimTitle = m_isStaged ? QStringLiteral("In the Cleanup tray")
                                : QStringLiteral("Reclaimable · ") + text(spacehound::title(*category));
    const auto& analysis = m_explorer->app()->cleanup()->analysis();
    // Tray items colour the map too, so there can be a category without an analysis; the title
    // then stands alone.
    if (!analysis)
        return;
    for (const CleanupCandidate& candidate : analysis->allCandidates()) {
        // The first candidate that is the item or a folder above it decides: for /a/b/c, /a/b fits
        // and /a/b/c/d does not.
        if (!Paths::isSameOrDescendant(m_path, candidate.path))
            continue;
        for (const RuleResult& result : analysis->results) {
            if (result.rule.id == candidate.ruleID) {
                m_reclaimExplanation = text(result.rule.explanation);
                return;
            }
        }
        return;
    }
}

void SpaceInspectorModel::askDetails()
{
    // Raised even when there is no tree, so an answer still under way is dropped then too.
    const std::uint64_t generation = ++m_detailsGeneration;
    if (!m_tree)
        return;
    m_explorer->scan()->details(
        m_node, [self = QPointer(this), generation](std::optional<ScanTree::SubtreeDetails> details) {
            // Say node 5 was asked about as generation 1 and node 9 as 2: the answer for 5 still
            // carries 1 and is dropped. self is null once the inspector is gone.
            if (!self || generation != self->m_detailsGeneration || !details)
                return;
            QStringList lines;
            for (const std::string& line : MapText::detailLines(*details, separators()))
                lines.append(text(line));
            self->m_detailLines = lines;
            Q_EMIT self->detailsChanged();
        });
}

void SpaceInspectorModel::askVerdict()
{
    const std::uint64_t generation = ++m_verdictGeneration;
    // Until the new answer arrives canStage is false, so the permission given to an earlier item
    // does not carry over to this one.
    m_verdict.reset();
    // Noted when asking, not when answered, so further refreshes for the same item do not ask
    // again meanwhile.
    m_verdictPath = m_path;
    Q_EMIT verdictChanged();
    Q_EMIT canStageChanged();
    if (m_path.empty() || !m_explorer || !m_explorer->app())
        return;
    m_explorer->app()->staging()->checkSafety(
        m_path, [self = QPointer(this), generation](SafetyGuard::Verdict verdict) {
            if (!self || generation != self->m_verdictGeneration)
                return;
            self->m_verdict = verdict;
            Q_EMIT self->verdictChanged();
            Q_EMIT self->canStageChanged();
        });
}

QByteArray SpaceInspectorModel::path() const
{
    return ModelText::exactBytes(m_path);
}

QString SpaceInspectorModel::protectionNote() const
{
    // The reason is read only after a refusal, and the code relies on a refusal carrying one.
    if (!m_verdict || m_verdict->isAllowed() || *m_verdict->reason == DenialReason::doesNotExist)
        return {};
    return text(explanation(*m_verdict->reason));
}

bool SpaceInspectorModel::canStage() const
{
    return !m_isStaged && m_insideStaged.isEmpty() && m_verdict && m_verdict->isAllowed();
}

void SpaceInspectorModel::stage()
{
    // canStage is tested here as well, since QML can call this whatever its button shows.
    if (m_explorer && hasNode() && canStage())
        m_explorer->stage(m_path);
}

void SpaceInspectorModel::unstage()
{
    if (m_explorer && hasNode())
        m_explorer->unstage(m_path);
}

} // namespace spacehound
