/*
 * Turns the apps model's installed applications and their update statuses, kept by path, into the
 * rows of the updates tab, and starts checks and applications on request. refresh() builds the
 * rows anew and in order, while refreshStates() keeps them where they stand as long as a check
 * runs; both end by emitting changed(). setApp() has to come first: without an app the rows stay
 * empty, and checks and open() do nothing. A row's key is its application's path in exact bytes,
 * by which refreshStates() and open() find the application again.
 */
#include "UpdatesPresenter.hpp"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "App/Models/AppsModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/ViewCore/AppLists.hpp"
#include "App/ViewCore/AppTexts.hpp"

namespace spacehound {

namespace {

QString text(const std::string& utf8)
{
    return ModelText::display(utf8);
}

// A path without an entry gives null, which stateOf() turns into none and statusText() into a
// dash. The pointer leads into the caller's map, so it must not be kept once the map changes.
const UpdateStatus* statusIn(
    const std::unordered_map<std::string, UpdateStatus>& updates, const std::string& path)
{
    const auto found = updates.find(path);
    return found == updates.end() ? nullptr : &found->second;
}

AppsModel::UpdateState stateOf(const UpdateStatus* status)
{
    if (!status)
        return AppsModel::UpdateState::none;
    // There is no default label, so a compiler can warn when a kind is added and not handled here.
    switch (status->kind) {
    case UpdateStatus::Kind::checking:
        return AppsModel::UpdateState::checking;
    case UpdateStatus::Kind::upToDate:
        return AppsModel::UpdateState::upToDate;
    case UpdateStatus::Kind::available:
        return AppsModel::UpdateState::available;
    case UpdateStatus::Kind::managedByAppStore:
        return AppsModel::UpdateState::managedByAppStore;
    case UpdateStatus::Kind::noFeed:
        return AppsModel::UpdateState::noFeed;
    case UpdateStatus::Kind::updatedByManager:
        return AppsModel::UpdateState::updatedByManager;
    case UpdateStatus::Kind::failed:
        return AppsModel::UpdateState::failed;
    }
    return AppsModel::UpdateState::none;
}

// What the row's status says in words (the progress indicator and the App Store button have none).
std::string statusText(const UpdateStatus* status)
{
    if (!status)
        return "—";
    switch (status->kind) {
    case UpdateStatus::Kind::upToDate:
        return "Up to date";
    case UpdateStatus::Kind::available:
        return AppTexts::versionAvailable(status->text);
    case UpdateStatus::Kind::failed:
        return "Couldn't check";
    case UpdateStatus::Kind::noFeed:
        return "No update feed";
    case UpdateStatus::Kind::updatedByManager:
        return AppTexts::updatedBy(status->text);
    case UpdateStatus::Kind::managedByAppStore:
        return "App Store";
    case UpdateStatus::Kind::checking:
        return {};
    }
    return {};
}

std::string tooltip(const InstalledApp& app, const UpdateStatus* status)
{
    if (status && status->kind == UpdateStatus::Kind::available)
        return AppTexts::openToUpdate(app.name);
    // The row itself says just "Couldn't check", so the text that came with the failure is shown
    // here.
    if (status && status->kind == UpdateStatus::Kind::failed)
        return status->text;
    return {};
}

} // namespace

UpdatesPresenter::UpdatesPresenter(QObject* parent)
    : QObject(parent)
    , m_launcher([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    })
{
}

void UpdatesPresenter::setApp(AppModel* app)
{
    // The code below dereferences m_app and makes connections, so it must run only when takeApp()
    // has accepted an app; connecting twice to one model would run each handler twice.
    if (!takeApp(m_app, app, *this))
        return;
    AppsModel* apps = m_app->apps();
    connect(apps, &AppsModel::appsChanged, this, &UpdatesPresenter::refresh);
    connect(apps, &AppsModel::updatesChanged, this, &UpdatesPresenter::refreshStates);
    connect(apps, &AppsModel::isCheckingUpdatesChanged, this, [this] {
        // The rows kept their places during the check, so its end is where they get sorted.
        // changed() also goes out when a check starts, for isChecking and canCheckAgain.
        if (!isChecking())
            refresh();
        Q_EMIT changed();
    });
    // This is the second way into the automatic check: if the tab was shown while the applications
    // were still loading, shown() started nothing, and the end of loading makes up for it.
    connect(apps, &AppsModel::isLoadingChanged, this, [this] {
        Q_EMIT changed();
        checkIfNeeded();
    });
    refresh();
}

bool UpdatesPresenter::isChecking() const
{
    return m_app && m_app->apps()->isCheckingUpdates();
}

bool UpdatesPresenter::canCheckAgain() const
{
    return m_app && !m_app->apps()->isCheckingUpdates() && !m_app->apps()->isLoading();
}

void UpdatesPresenter::refresh()
{
    std::vector<AppUpdateRow> rows;
    if (m_app) {
        const auto& updates = m_app->apps()->updates();
        const std::vector<InstalledApp>& apps = m_app->apps()->apps();
        // updateRows() gives positions in `apps`, and their order becomes the order of the rows.
        for (const std::size_t at : AppLists::updateRows(
                 apps, [&updates](const std::string& path) { return statusIn(updates, path); }))
            rows.push_back(rowOf(apps[at]));
    }
    m_rows.setRows(std::move(rows));
    Q_EMIT changed();
}

void UpdatesPresenter::refreshStates()
{
    if (!isChecking()) {
        refresh();
        return;
    }
    // Built once per call, so that each row costs one hash lookup instead of a search through the
    // applications. Its keys and pointers refer into the model's vector and must not outlive this
    // call. m_app needs no test here, since isChecking() is false without it.
    std::unordered_map<std::string_view, const InstalledApp*> byPath;
    for (const InstalledApp& app : m_app->apps()->apps())
        byPath.emplace(app.path, &app);
    // Only the state's fields are made again: the rest of a row (its icon's address above all) stays.
    std::vector<AppUpdateRow> rows;
    rows.reserve(m_rows.rows().size());
    for (const AppUpdateRow& row : m_rows.rows()) {
        const auto found = byPath.find(ModelText::path(row.key));
        // A row whose application has left the list is dropped; a newly listed application gets
        // its row at the next refresh().
        if (found != byPath.end())
            rows.push_back(withState(row, *found->second));
    }
    m_rows.setRows(std::move(rows));
    Q_EMIT changed();
}

AppUpdateRow UpdatesPresenter::rowOf(const InstalledApp& app) const
{
    AppUpdateRow row;
    row.key = ModelText::exactBytes(app.path);
    row.name = text(app.name);
    row.versionLine = text(AppTexts::installedVersion(app.version));
    row.iconSource = AppsModel::iconSource(app);
    return withState(std::move(row), app);
}

// The row is taken by value, so rowOf() can move its half-filled row in while refreshStates() gets
// a changed copy of an existing one. Needs m_app to be set.
AppUpdateRow UpdatesPresenter::withState(AppUpdateRow row, const InstalledApp& app) const
{
    const UpdateStatus* status = statusIn(m_app->apps()->updates(), app.path);
    row.updateState = stateOf(status);
    row.statusText = text(statusText(status));
    row.tooltip = text(tooltip(app, status));
    return row;
}

void UpdatesPresenter::shown()
{
    m_isShown = true;
    checkIfNeeded();
}

void UpdatesPresenter::hidden()
{
    m_isShown = false;
}

void UpdatesPresenter::checkIfNeeded()
{
    if (!m_isShown || !m_app)
        return;
    const AppsModel* apps = m_app->apps();
    // An empty status map stands for "not checked yet": once it holds a status, showing the tab
    // again starts nothing.
    if (apps->isLoading() || apps->apps().empty() || !apps->updates().empty())
        return;
    m_app->apps()->checkUpdates();
}

void UpdatesPresenter::checkAgain()
{
    if (canCheckAgain())
        m_app->apps()->checkUpdates();
}

void UpdatesPresenter::open(const QByteArray& path)
{
    if (!m_app)
        return;
    const std::vector<InstalledApp>& apps = m_app->apps()->apps();
    const auto found = std::ranges::find(apps, ModelText::path(path), &InstalledApp::path);
    if (found == apps.end())
        return;
    const QString file = QString::fromLocal8Bit(ModelText::exactBytes(found->path));
    // The AppImage test comes first, so one that also has a desktop entry is still run directly.
    if (found->kind == AppKind::appImage)
        (void)m_launcher(file, {});
    else if (found->desktopEntry)
        (void)m_launcher(QStringLiteral("gio"),
            { QStringLiteral("launch"),
                QString::fromLocal8Bit(ModelText::exactBytes(*found->desktopEntry)) });
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void UpdatesPresenter::openAppStore()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("macappstore://showUpdatesPage")));
}

} // namespace spacehound
