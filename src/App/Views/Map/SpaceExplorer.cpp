/*
 * Combines the scan tree, the cleanup analysis, the tray and the settings into the one state the
 * map shows, and turns pointer and menu actions into changes of it. A new tree resets the focus
 * and rebuilds the colouring; after that, focus changes go through setFocus, which works out which
 * signals to send. Choices kept in the settings take a longer way: the setter writes them there,
 * and the settings' own signal comes back as a change here. Node numbers hold for the current tree
 * only, so what must outlast a rescan, such as staging, goes by path.
 */
#include "SpaceExplorer.hpp"

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/MapText.hpp"
#include "App/Views/AppBinding.hpp"
#include "FieldGuide/FieldGuide.hpp"

namespace spacehound {

namespace {

QString text(std::string_view bytes)
{
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString categoryName(std::optional<ReclaimCategory> category)
{
    return category ? text(rawValue(*category)) : QString();
}

// The line of a tooltip or row that says why an item is coloured.
QString categoryLine(std::optional<ReclaimCategory> category, bool staged)
{
    if (!category)
        return {};
    if (staged)
        return QStringLiteral("In Cleanup tray");
    return QStringLiteral("Reclaimable · ") + text(title(*category));
}

// The picker's tab of a chart form, keyed by the form's stored value.
TabRow chartTab(AppSettings::SpaceChartMode mode, const char* title, const char* symbol)
{
    return { AppSettings::rawValue(mode), QString::fromLatin1(title), QString::fromLatin1(symbol) };
}

} // namespace

// The colouring starts as an empty object, not as null, because nodeColoring() dereferences it
// even when there is no tree yet.
SpaceExplorer::SpaceExplorer(QObject* parent)
    : QObject(parent)
    , m_coloring(std::make_shared<const MapColoring>())
    , m_modes({ chartTab(AppSettings::SpaceChartMode::sunburst, "Sunburst", "chart.pie"),
                  chartTab(AppSettings::SpaceChartMode::treemap, "Treemap", "square.grid.3x3.square") },
          this)
{
}

SpaceExplorer::~SpaceExplorer() = default;

void SpaceExplorer::setApp(AppModel* model)
{
    // The lines below dereference m_app, so they rely on takeApp returning true only with a model
    // in place.
    if (!takeApp(m_app, model, *this))
        return;
    m_guide.reset();
    m_guide.emplace(m_app->fieldGuide());
    connect(m_app->scan(), &ScanModel::treeChanged, this, &SpaceExplorer::takeTree);
    connect(m_app->scan(), &ScanModel::overlayChanged, this, &SpaceExplorer::overlayChanged);
    connect(m_app->scan(), &ScanModel::phaseChanged, this, &SpaceExplorer::scanningChanged);
    connect(m_app->tray(), &CleanupTray::itemsChanged, this, &SpaceExplorer::recolorIfKeyChanged);
    connect(m_app->cleanup(), &CleanupModel::analysisChanged, this, &SpaceExplorer::recolorIfKeyChanged);
    connect(m_app->settings(), &AppSettings::spaceChartModeChanged, this, &SpaceExplorer::modeChanged);
    connect(m_app->settings(), &AppSettings::spaceShowsInspectorChanged, this,
        &SpaceExplorer::showInspectorChanged);
    // appChanged goes first so that the inspector follows the new model before takeTree announces
    // its tree. takeTree has to be called by hand, since the connection above reports only later
    // trees, not one the scan already holds.
    Q_EMIT appChanged();
    Q_EMIT modeChanged();
    Q_EMIT showInspectorChanged();
    Q_EMIT scanningChanged();
    takeTree();
}

bool SpaceExplorer::isScanning() const
{
    return m_app && m_app->scan()->phaseKind() == ScanModel::PhaseKind::scanning;
}

ScanModel* SpaceExplorer::scan() const
{
    return m_app ? m_app->scan() : nullptr;
}

void SpaceExplorer::takeTree()
{
    ScanModel::Tree tree = m_app ? m_app->scan()->tree() : nullptr;
    if (tree == m_tree)
        return;
    // A new tree starts afresh: its node numbers mean something else.
    m_tree = std::move(tree);
    // Reset before any signal goes out: listeners read the focus at once, and an old number could
    // lie beyond the end of the new tree.
    m_focus = {};
    Q_EMIT treeChanged();
    recolor();
    // Sent by hand: the focus was replaced without setFocus, so nothing else reports the return to
    // the root.
    Q_EMIT centerChanged();
    Q_EMIT focusChanged();
}

SpaceExplorer::ColoringKey SpaceExplorer::coloringKey() const
{
    if (!m_app)
        return {};
    ColoringKey key;
    // Without an analysis the key's date stays unset, which differs from any real date, so the
    // first analysis recolours too.
    if (const auto& analysis = m_app->cleanup()->analysis())
        key.analysis = analysis->date.secondsSince1970;
    key.trayRevision = m_app->tray()->revision();
    return key;
}

void SpaceExplorer::recolorIfKeyChanged()
{
    if (coloringKey() != m_coloringKey)
        recolor();
}

void SpaceExplorer::recolor()
{
    m_coloringKey = coloringKey();
    std::vector<NodeColoring::CategorisedPath> candidates;
    std::vector<NodeColoring::CategorisedPath> trayItems;
    if (m_app && m_tree) {
        if (const auto& analysis = m_app->cleanup()->analysis()) {
            for (const CleanupCandidate& candidate : analysis->allCandidates()) {
                if (!candidate.reportOnly)
                    candidates.emplace_back(candidate.path, candidate.category);
            }
        }
        for (const StagedItem& item : m_app->tray()->items())
            trayItems.emplace_back(item.path, item.category);
    }
    // A new object replaces the old one instead of changing it, so whoever still holds the old
    // pointer keeps a tree and colours that match.
    m_coloring = std::make_shared<const MapColoring>(MapColoring {
        m_tree, m_tree ? NodeColoring::build(*m_tree, candidates, trayItems) : NodeColoring() });
    Q_EMIT coloringChanged();
    overlayChanged();
}

void SpaceExplorer::overlayChanged()
{
    if (m_tree && m_app)
        setFocus(m_focus.climbedOutOfHidden(*m_tree, m_app->scan()->overlay()));
    // Sent whether or not the centre moved: items hidden below it change its size, while setFocus
    // stays silent when the focus is the same.
    Q_EMIT sizesChanged();
}

void SpaceExplorer::setFocus(const MapFocus& focus)
{
    if (focus == m_focus)
        return;
    // Compared before m_focus is overwritten; afterwards the two centres would be equal.
    const bool newCenter = focus.center != m_focus.center;
    m_focus = focus;
    // Hovering changes the focus at every segment the pointer crosses: only a new centre makes the list,
    // the path bar and the sizes follow.
    if (newCenter) {
        Q_EMIT centerChanged();
        Q_EMIT sizesChanged();
    }
    Q_EMIT focusChanged();
}

QVariant SpaceExplorer::nodeValue(std::optional<std::int32_t> node)
{
    return node ? QVariant(*node) : QVariant();
}

bool SpaceExplorer::isNode(std::int32_t node) const
{
    // With 10 nodes, 0 to 9 pass, and -1 and 10 do not. True also means that there is a tree, so
    // callers may dereference m_tree after it.
    return m_tree && node >= 0 && node < m_tree->nodeCount();
}

std::optional<std::int32_t> SpaceExplorer::nodeOf(const QVariant& value) const
{
    bool ok = false;
    const int node = value.toInt(&ok);
    // toInt gives 0 when it cannot convert, and 0 is the root: without the check of ok, the text
    // "abc" would select the root instead of nothing.
    if (!value.isValid() || value.isNull() || !ok || !isNode(node))
        return std::nullopt;
    return node;
}

void SpaceExplorer::setSelected(const QVariant& node)
{
    select(nodeOf(node));
}

void SpaceExplorer::setHovered(const QVariant& node)
{
    hover(nodeOf(node));
}

AppSettings::SpaceChartMode SpaceExplorer::mode() const
{
    return m_app ? m_app->settings()->spaceChartMode() : AppSettings::SpaceChartMode::sunburst;
}

void SpaceExplorer::setMode(AppSettings::SpaceChartMode mode)
{
    if (m_app)
        m_app->settings()->setSpaceChartMode(mode);
}

bool SpaceExplorer::showInspector() const
{
    return m_app ? m_app->settings()->spaceShowsInspector() : true;
}

void SpaceExplorer::setShowInspector(bool show)
{
    if (m_app)
        m_app->settings()->setSpaceShowsInspector(show);
}

QList<MapCrumb> SpaceExplorer::breadcrumb() const
{
    QList<MapCrumb> crumbs;
    if (!m_tree)
        return crumbs;
    const std::vector<std::int32_t> chain = m_tree->ancestry(m_focus.center);
    for (std::size_t i = 0; i < chain.size(); ++i)
        crumbs.append({ chain[i], ModelText::display(m_tree->name(chain[i])), i + 1 == chain.size() });
    return crumbs;
}

QString SpaceExplorer::centerName() const
{
    return m_tree ? ModelText::display(m_tree->name(m_focus.center)) : QString();
}

std::uint64_t SpaceExplorer::effectiveSize(std::int32_t node) const
{
    if (!isNode(node) || !m_app)
        return 0;
    return m_app->scan()->overlay().effectiveSize(node, *m_tree);
}

QString SpaceExplorer::centerSizeText() const
{
    return ModelText::bytes(effectiveSize(m_focus.center));
}

bool SpaceExplorer::canZoomOut() const
{
    return m_tree && m_focus.center != 0;
}

QVariant SpaceExplorer::menuNode() const
{
    // The optionals are tested for presence, not value, so a hovered root (node 0) still wins over
    // the selection.
    return nodeValue(m_focus.hovered ? m_focus.hovered : m_focus.selected);
}

bool SpaceExplorer::isStaged(std::int32_t node) const
{
    // isNode has to come first, because reading the path needs a tree and a number inside it.
    return isNode(node) && m_app && m_app->tray()->isStaged(m_tree->path(node));
}

void SpaceExplorer::zoom(int node)
{
    if (m_tree)
        setFocus(m_focus.zoomed(node, *m_tree));
}

void SpaceExplorer::zoomOut()
{
    if (m_tree)
        setFocus(m_focus.zoomedOut(*m_tree));
}

void SpaceExplorer::stage(const std::string& path)
{
    if (m_app && !path.empty())
        m_app->staging()->stage({ path }, stagingSource);
}

void SpaceExplorer::unstage(const std::string& path)
{
    if (m_app && !path.empty())
        m_app->tray()->unstage({ path });
}

void SpaceExplorer::hover(std::optional<std::int32_t> node)
{
    // The change is made on a copy so that setFocus can still compare it with the focus in force.
    MapFocus focus = m_focus;
    focus.hovered = node && isNode(*node) ? node : std::nullopt;
    setFocus(focus);
}

void SpaceExplorer::select(std::optional<std::int32_t> node)
{
    MapFocus focus = m_focus;
    focus.selected = node && isNode(*node) ? node : std::nullopt;
    setFocus(focus);
}

void SpaceExplorer::click(const SunburstClick& click)
{
    switch (click.kind) {
    case SunburstClick::Kind::zoomOut:
        zoomOut();
        break;
    case SunburstClick::Kind::zoom:
        zoom(click.node);
        break;
    case SunburstClick::Kind::select:
        select(click.node);
        break;
    case SunburstClick::Kind::clearSelection:
        select(std::nullopt);
        break;
    }
}

MapTooltip SpaceExplorer::tooltip(const MapHit& hit)
{
    if (!m_tree)
        return {};
    // A hit that is no node stands for smaller items taken together: it has a size but no name,
    // path or guide note, so those are read only for a real node.
    const bool item = isNode(hit.node);
    const bool staged = item && isStaged(hit.node);
    QString guide;
    // The guide is the app model's: none once that is gone, though the tree may outlive it.
    if (item && m_app)
        guide = text(fieldGuideShortNote(m_guide->match(m_tree->path(hit.node))).value_or(std::string()));
    // The share is of the centre, not of the whole scan: 2 GB under a centre of 8 GB is a quarter,
    // whatever the root holds.
    const std::string figures = ModelText::bytes(hit.size).toStdString() + " · "
        + MapText::percent(hit.size, effectiveSize(m_focus.center));
    return { .shown = true,
        .title = item ? ModelText::display(m_tree->name(hit.node)) : QStringLiteral("Smaller items"),
        .symbol
        = item && m_tree->isDirectory(hit.node) ? QStringLiteral("folder.fill") : QStringLiteral("doc.fill"),
        .figures = text(figures),
        .category = categoryName(hit.category),
        .categoryLine = categoryLine(hit.category, staged),
        .guide = guide };
}

QByteArray SpaceExplorer::path(int node) const
{
    // Bytes rather than a QString, which would replace the parts of a name that are not valid
    // UTF-8.
    return isNode(node) ? ModelText::exactBytes(m_tree->path(node)) : QByteArray();
}

} // namespace spacehound
