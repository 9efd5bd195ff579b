#include "UpdatesPresenter.hpp"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <algorithm>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/AppLists.hpp"
#include "App/ViewCore/AppTexts.hpp"

namespace spacehound {

namespace {

QString text(const std::string& utf8)
{
    return ModelText::display(utf8);
}

AppsModel::UpdateState stateOf(const UpdateStatus* status)
{
    if (!status)
        return AppsModel::UpdateState::none;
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
    if (!rebindApp(m_app, app, m_appConnections))
        return;
    if (m_app) {
        AppsModel* apps = m_app->apps();
        m_appConnections.connect(apps, &AppsModel::appsChanged, this, &UpdatesPresenter::refresh);
        m_appConnections.connect(apps, &AppsModel::updatesChanged, this, &UpdatesPresenter::refresh);
        m_appConnections.connect(
            apps, &AppsModel::isCheckingUpdatesChanged, this, &UpdatesPresenter::changed);
        m_appConnections.connect(apps, &AppsModel::isLoadingChanged, this, [this] {
            Q_EMIT changed();
            checkIfNeeded();
        });
    }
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
        const auto statusOf = [&updates](const std::string& path) -> const UpdateStatus* {
            const auto found = updates.find(path);
            return found == updates.end() ? nullptr : &found->second;
        };
        const std::vector<InstalledApp>& apps = m_app->apps()->apps();
        for (const std::size_t at : AppLists::updateRows(apps, statusOf)) {
            const InstalledApp& app = apps[at];
            const UpdateStatus* status = statusOf(app.path);
            rows.push_back({ .key = ModelText::exactBytes(app.path),
                .name = text(app.name),
                .versionLine = text(AppTexts::installedVersion(app.version)),
                .iconSource = AppsModel::iconSource(app),
                .updateState = stateOf(status),
                .statusText = text(statusText(status)),
                .tooltip = text(tooltip(app, status)) });
        }
    }
    m_rows.setRows(std::move(rows));
    Q_EMIT changed();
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
