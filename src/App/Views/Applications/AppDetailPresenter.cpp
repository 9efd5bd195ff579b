/*
 * Feeds the detail pane from the stored path of the selected application, which `current` looks up
 * in the apps model on each read, so a reloaded list needs no copy refreshed here. `show` and
 * `appear` reset the check boxes, while `refresh` runs on every model change and keeps the user's
 * choices. The block reason is cached and gates both `toggle` and `uninstall`. Uninstalling runs
 * as a chain of staging callbacks that ends by asking for the review.
 */
#include "AppDetailPresenter.hpp"

#include <algorithm>

#include "App/Models/AppUsageModel.hpp"
#include "App/Models/AppsModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/AppTexts.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

constexpr const char* source = "Applications";

// For display only. Paths used as keys go through `ModelText::exactBytes` instead, so that
// `toggle` can match them again.
QString text(const std::string& utf8)
{
    return ModelText::display(utf8);
}

} // namespace

AppDetailPresenter::AppDetailPresenter(QObject* parent)
    : QObject(parent)
{
}

void AppDetailPresenter::setApp(AppModel* app)
{
    // `takeApp` returns true only for the first app model, so the connections below are made once.
    if (!takeApp(m_app, app, *this))
        return;
    connect(m_app->apps(), &AppsModel::appsChanged, this, &AppDetailPresenter::refresh);
    // The block reason is worked out again too, so that `isBlocked` and `canUninstall` keep up
    // with what is running.
    connect(m_app->appUsage(), &AppUsageModel::runningChanged, this, [this] {
        refreshBlockReason();
        Q_EMIT usageChanged();
    });
    connect(m_app->appUsage(), &AppUsageModel::historyChanged, this, &AppDetailPresenter::usageChanged);
    connect(m_app->settings(), &AppSettings::excludedFoldersChanged, this,
        &AppDetailPresenter::refreshBlockReason);
    refresh();
}

// The result points into the model's list, so use it at once and don't hold it across anything
// that may change that list. Null when nothing is selected or the path is no longer listed;
// `shown` and `path` still report the selection in the second case.
const InstalledApp* AppDetailPresenter::current() const
{
    if (!m_app || !m_shown)
        return nullptr;
    const std::vector<InstalledApp>& apps = m_app->apps()->apps();
    const auto found = std::ranges::find(apps, *m_shown, &InstalledApp::path);
    return found == apps.end() ? nullptr : &*found;
}

void AppDetailPresenter::show(std::optional<std::string> path)
{
    m_shown = std::move(path);
    appear();
}

void AppDetailPresenter::appear()
{
    // Both sets must be cleared together. With `m_seen` left filled, `refresh` would take the
    // files as already set and launch agents would come back checked.
    m_unchecked.clear();
    m_seen.clear();
    // Nothing selected, or an application without a bundle ID, passes none. This comes before
    // `refresh`, whose `usageChanged` makes the view read the history again.
    if (m_app)
        m_app->appUsage()->setBundleID(current() ? current()->bundleID : std::nullopt);
    refresh();
}

void AppDetailPresenter::refresh()
{
    if (const InstalledApp* app = current()) {
        for (const Leftover& leftover : app->leftovers) {
            // `insert` reports true only the first time a path is met, so a box the user has
            // changed is not reset by a later refresh. It has to stay the first operand: every
            // file is then recorded, whatever its kind.
            if (m_seen.insert(leftover.path).second && AppTexts::startsUnchecked(leftover.location))
                m_unchecked.insert(leftover.path);
        }
    }
    // Runs after the loop above because the rows take their check marks from `m_unchecked`.
    refreshRows();
    refreshBlockReason();
    Q_EMIT changed();
    Q_EMIT usageChanged();
}

void AppDetailPresenter::refreshRows()
{
    std::vector<SupportFileRow> rows;
    if (const InstalledApp* app = current()) {
        for (const Leftover& leftover : app->leftovers) {
            // `key` carries the exact bytes that `toggle` gets back. A file not measured yet shows
            // as 0 bytes.
            rows.push_back({ .key = ModelText::exactBytes(leftover.path),
                .name = text(Paths::lastComponent(leftover.path)),
                .place = text(AppTexts::place(leftover.location)),
                .sizeText = ModelText::bytes(leftover.allocatedSize().value_or(0)),
                .checked = !m_unchecked.contains(leftover.path) });
        }
    }
    m_supportFiles.setRows(std::move(rows));
}

void AppDetailPresenter::refreshBlockReason()
{
    const InstalledApp* app = current();
    QString reason;
    if (app && m_app)
        reason = text(m_app->apps()->uninstallBlockReason(*app, m_app->staging()->makeGuard()).value_or(""));
    // Signals only on a real change, so frequent usage updates don't make the view read every
    // property again.
    if (reason != m_blockReason) {
        m_blockReason = reason;
        Q_EMIT changed();
    }
}

QByteArray AppDetailPresenter::path() const
{
    return m_shown ? ModelText::exactBytes(*m_shown) : QByteArray();
}

QString AppDetailPresenter::name() const
{
    const InstalledApp* app = current();
    return app ? text(app->name) : QString();
}

QString AppDetailPresenter::subtitle() const
{
    const InstalledApp* app = current();
    return app ? text(AppTexts::detailSubtitle(*app)) : QString();
}

QString AppDetailPresenter::pathLine() const
{
    const InstalledApp* app = current();
    return app ? text(Paths::abbreviatingHome(app->path, Paths::home())) : QString();
}

QUrl AppDetailPresenter::iconSource() const
{
    const InstalledApp* app = current();
    return app ? AppsModel::iconSource(*app) : QUrl();
}

QString AppDetailPresenter::appSizeText() const
{
    const InstalledApp* app = current();
    return ModelText::bytes(app ? app->allocatedSize().value_or(0) : 0);
}

QString AppDetailPresenter::supportSizeText() const
{
    const InstalledApp* app = current();
    return ModelText::bytes(app ? app->leftoverBytes() : 0);
}

QString AppDetailPresenter::supportCountText() const
{
    const InstalledApp* app = current();
    return text(AppTexts::itemCount(app ? static_cast<std::int64_t>(app->leftovers.size()) : 0));
}

QString AppDetailPresenter::totalText() const
{
    const InstalledApp* app = current();
    return ModelText::bytes(app ? app->totalBytes() : 0);
}

bool AppDetailPresenter::hasSupportFiles() const
{
    const InstalledApp* app = current();
    return app && !app->leftovers.empty();
}

QString AppDetailPresenter::supportHeading() const
{
    const InstalledApp* app = current();
    return app ? text(AppTexts::supportHeading(app->name)) : QString();
}

bool AppDetailPresenter::showsAgentNote() const
{
    const InstalledApp* app = current();
    // Goes by the kind of file, not its box, so the note stays after the user checks the agent.
    return app && std::ranges::any_of(app->leftovers, [](const Leftover& leftover) {
        return AppTexts::startsUnchecked(leftover.location);
    });
}

// A Flatpak or Snap application whose support files are all unchecked would stage nothing.
bool AppDetailPresenter::canUninstall() const
{
    // An ordinary application can be uninstalled with every support file unchecked, since its own
    // path is still staged.
    const InstalledApp* app = current();
    return app && app->isMeasured() && !isBlocked()
        && !(app->isRemovedByItsManager() && checkedPaths().empty());
}

QString AppDetailPresenter::removalNote() const
{
    const InstalledApp* app = current();
    return app ? text(AppsModel::removalNote(*app).value_or("")) : QString();
}

bool AppDetailPresenter::usageVisible() const
{
    const InstalledApp* app = current();
    // Running applications are looked up by bundle ID, so one without an ID never shows the usage
    // card.
    return app && app->bundleID && m_app && m_app->appUsage()->running().contains(*app->bundleID);
}

QString AppDetailPresenter::usageHeading() const
{
    return text(AppTexts::usageHeading(name().toStdString()));
}

QString AppDetailPresenter::latestReading() const
{
    if (!m_app || m_app->appUsage()->history().empty())
        return {};
    const AppUsageModel::Point& last = m_app->appUsage()->history().back();
    return text(AppTexts::latestReading(last.cpuPercent, ModelText::bytes(last.memoryBytes).toStdString()));
}

bool AppDetailPresenter::hasCharts() const
{
    return m_app && m_app->appUsage()->history().size() > 1;
}

void AppDetailPresenter::toggle(const QByteArray& path)
{
    if (isBlocked())
        return;
    const std::string bytes = ModelText::path(path);
    // `erase` returns 0 when the path was not in the set, meaning the box was checked, and the
    // path is then added. Otherwise the erase itself has checked it.
    if (!m_unchecked.erase(bytes))
        m_unchecked.insert(bytes);
    refreshRows();
    // `canUninstall` depends on the checked files, so the view has to read it again.
    Q_EMIT changed();
}

std::vector<std::string> AppDetailPresenter::checkedPaths() const
{
    std::vector<std::string> paths;
    if (const InstalledApp* app = current()) {
        // Walks the application's own files rather than the set, so a stale path in `m_unchecked`
        // has no effect.
        for (const Leftover& leftover : app->leftovers) {
            if (!m_unchecked.contains(leftover.path))
                paths.push_back(leftover.path);
        }
    }
    return paths;
}

void AppDetailPresenter::uninstall()
{
    // Checked again here because the view can call this at any time, whatever state its button
    // shows.
    const InstalledApp* app = current();
    if (!app || !canUninstall())
        return;
    // The callbacks may run after the selection or the list has changed, so they hold copies and a
    // `QPointer` that turns null if the app model is destroyed. They don't capture `this`, so they
    // don't depend on the presenter still existing.
    const std::vector<std::string> checked = checkedPaths();
    const std::string name = app->name;
    QPointer<AppModel> model = m_app;
    // The support files after the application, then the review, whatever either staging refused.
    auto stageSupportFiles = [model, checked, name] {
        if (!model)
            return;
        // With nothing checked there is no second staging, so the review is requested directly.
        if (checked.empty()) {
            model->staging()->requestCleanup();
            return;
        }
        model->staging()->stage(
            checked, source, ReclaimCategory::appLeftovers, "Left by " + name, [model](int) {
                if (model)
                    model->staging()->requestCleanup();
            });
    };
    // A Flatpak or Snap application itself is removed by its manager; only its data goes from here.
    if (app->isRemovedByItsManager()) {
        stageSupportFiles();
        return;
    }
    // With two files checked, the application is staged first, its callback stages both files in
    // one call, and that call's callback opens the review. Both callbacks ignore the number they
    // receive.
    model->staging()->stage({ app->path }, source, ReclaimCategory::userSelected, "Uninstall " + name,
        [stageSupportFiles](int) { stageSupportFiles(); });
}

} // namespace spacehound
