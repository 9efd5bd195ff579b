/*
 * Connects the applications page to AppsModel. The open tab, the selection and the login item
 * error live in that model: setters pass changes to it, and its signals come back as this
 * presenter's own. Only the filter text is held here, and a change to it or to the applications
 * rebuilds the rows. Without an app the getters give empty values, tab 0 or row -1, and the
 * setters of tab and selection do nothing.
 */
#include "ApplicationsPresenter.hpp"

#include <array>
#include <vector>

#include "App/Models/AppUsageModel.hpp"
#include "App/Models/AppsModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/ViewCore/AppLists.hpp"
#include "App/ViewCore/AppTexts.hpp"
#include "App/Views/AppBinding.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

namespace {

// The tabs' symbols, in AppsModel::Tab order.
constexpr std::array<const char*, 4> tabSymbols { "square.grid.2x2", "tray.full", "arrow.down.app", "power" };

std::vector<TabRow> tabRows()
{
    std::vector<TabRow> rows;
    const QStringList titles = AppsModel::tabTitles();
    // Each title takes the symbol at the same index, and the title's UTF-8 bytes serve as the
    // row's key. The lookup isn't bounds-checked, so tabTitles() may not grow past tabSymbols.
    for (qsizetype at = 0; at < titles.size(); ++at)
        rows.push_back({ titles[at].toUtf8(), titles[at],
            QString::fromLatin1(tabSymbols[static_cast<std::size_t>(at)]) });
    return rows;
}

} // namespace

ApplicationsPresenter::ApplicationsPresenter(QObject* parent)
    : QObject(parent)
    , m_tabs(tabRows(), this)
{
}

void ApplicationsPresenter::setApp(AppModel* app)
{
    if (!takeApp(m_app, app, *this))
        return;
    AppsModel* apps = m_app->apps();
    connect(apps, &AppsModel::appsChanged, this, &ApplicationsPresenter::rebuild);
    connect(apps, &AppsModel::isLoadingChanged, this, &ApplicationsPresenter::subtitleChanged);
    connect(apps, &AppsModel::measuredCountChanged, this, &ApplicationsPresenter::subtitleChanged);
    connect(apps, &AppsModel::tabChanged, this, &ApplicationsPresenter::tabIndexChanged);
    connect(apps, &AppsModel::launchItemErrorChanged, this, &ApplicationsPresenter::launchItemErrorChanged);
    // The detail pane is switched before the signal goes out, so whoever reacts to
    // selectionChanged finds it already on the new app.
    connect(apps, &AppsModel::selectedPathChanged, this, [this] {
        m_detail.show(m_app->apps()->selectedPath());
        Q_EMIT selectionChanged();
    });
    m_detail.setApp(app);
    m_leftovers.setApp(app);
    m_updates.setApp(app);
    m_loginItems.setApp(app);
    // The connection above reports only later changes, so the selection the model already has is
    // shown by hand, once the pane has its app.
    m_detail.show(m_app->apps()->selectedPath());
    rebuild();
    Q_EMIT appChanged();
}

void ApplicationsPresenter::rebuild()
{
    std::vector<AppRow> rows;
    if (m_app) {
        const std::vector<InstalledApp>& apps = m_app->apps()->apps();
        // visibleApps gives indexes into the unfiltered vector, in the order the rows are to
        // appear.
        for (const std::size_t at : AppLists::visibleApps(apps, m_filter.toStdString())) {
            const InstalledApp& app = apps[at];
            rows.push_back({ ModelText::exactBytes(app.path), ModelText::display(app.name),
                ModelText::display(AppTexts::rowCaption(app)), app.isApple, app.isMeasured(),
                ModelText::bytes(app.totalBytes()), AppsModel::iconSource(app) });
        }
    }
    m_apps.setRows(std::move(rows));
    Q_EMIT subtitleChanged();
    // The selected path may be unchanged, but its row number can move, or become -1, whenever the
    // rows are replaced.
    Q_EMIT selectionChanged();
}

QString ApplicationsPresenter::subtitle() const
{
    if (!m_app)
        return {};
    const AppsModel* apps = m_app->apps();
    std::uint64_t total = 0;
    // The total covers every application, not just those the filter shows, and stops at the
    // largest value instead of wrapping round.
    for (const InstalledApp& app : apps->apps())
        total = saturatingAdd(total, app.totalBytes());
    return ModelText::display(AppTexts::subtitle(apps->isLoading(), apps->measuredCount(),
        static_cast<std::int64_t>(apps->apps().size()), ModelText::bytes(total).toStdString()));
}

int ApplicationsPresenter::tabIndex() const
{
    return m_app ? static_cast<int>(m_app->apps()->tab()) : 0;
}

void ApplicationsPresenter::setTabIndex(int index)
{
    // With four symbols, indexes 0 to 3 pass; anything else, such as a picker's -1, is ignored
    // before the cast to Tab.
    if (m_app && index >= 0 && index < static_cast<int>(tabSymbols.size()))
        m_app->apps()->setTab(static_cast<AppsModel::Tab>(index));
}

void ApplicationsPresenter::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    rebuild();
    Q_EMIT filterChanged();
}

QByteArray ApplicationsPresenter::selectedPath() const
{
    return m_app ? m_app->apps()->selectedPathBytes() : QByteArray();
}

void ApplicationsPresenter::setSelectedPath(const QByteArray& path)
{
    // Nothing is signalled here: selectionChanged follows from the model's selectedPathChanged.
    if (m_app)
        m_app->apps()->setSelectedPathBytes(path);
}

int ApplicationsPresenter::selectedRow() const
{
    const QByteArray path = selectedPath();
    return path.isEmpty() ? -1 : m_apps.indexOf(path);
}

QString ApplicationsPresenter::launchItemError() const
{
    return m_app ? m_app->apps()->launchItemErrorText() : QString();
}

bool ApplicationsPresenter::hasLaunchItemError() const
{
    return m_app && m_app->apps()->launchItemError().has_value();
}

void ApplicationsPresenter::selectRow(int row)
{
    // With three rows, 0 to 2 select and -1 or 3 do nothing, so arrow keys can step past either
    // end.
    if (row >= 0 && row < m_apps.count())
        setSelectedPath(m_apps.rows()[static_cast<std::size_t>(row)].key);
}

void ApplicationsPresenter::appear()
{
    if (!m_app)
        return;
    m_app->loadApplications(false);
    m_app->appUsage()->startSampling();
}

void ApplicationsPresenter::disappear()
{
    if (m_app)
        m_app->appUsage()->stopSampling();
}

void ApplicationsPresenter::dismissLaunchItemError()
{
    if (m_app)
        m_app->apps()->dismissLaunchItemError();
}

} // namespace spacehound
