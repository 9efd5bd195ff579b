/*
 * Builds the leftovers rows from three sources: the model's orphans, the cleanup tray's staged
 * paths and the picks held here in m_selection. A change in any of them leads to refresh(), which
 * makes all the rows anew. Picks are kept as path bytes rather than row numbers, so they survive a
 * reordering of the list.
 */
#include "LeftoversPresenter.hpp"

#include "App/Models/AppsModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/AppTexts.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

LeftoversPresenter::LeftoversPresenter(QObject* parent)
    : QObject(parent)
{
}

void LeftoversPresenter::setApp(AppModel* app)
{
    if (!takeApp(m_app, app, *this))
        return;
    connect(m_app->apps(), &AppsModel::orphansChanged, this, &LeftoversPresenter::refresh);
    connect(m_app->apps(), &AppsModel::isLoadingChanged, this, &LeftoversPresenter::refresh);
    connect(m_app->tray(), &CleanupTray::indexChanged, this, &LeftoversPresenter::refresh);
    refresh();
}

LeftoversPresenter::State LeftoversPresenter::state() const
{
    // Orphans already found win over loading, so the list stays up during a reload instead of
    // giving way to the progress note.
    if (m_app && !m_app->apps()->orphans().empty())
        return State::list;
    return m_app && m_app->apps()->isLoading() ? State::looking : State::nothingFound;
}

QString LeftoversPresenter::header() const
{
    if (!m_app)
        return {};
    const AppsModel* apps = m_app->apps();
    return ModelText::display(AppTexts::leftoversHeader(static_cast<std::int64_t>(apps->orphans().size()),
        ModelText::bytes(apps->orphanBytes()).toStdString()));
}

QString LeftoversPresenter::buttonText() const
{
    return ModelText::display(AppTexts::addToCleanup(static_cast<std::int64_t>(m_selection.size())));
}

void LeftoversPresenter::refresh()
{
    std::vector<LeftoverRow> rows;
    if (m_app) {
        for (const Leftover& orphan : m_app->apps()->orphans()) {
            const bool staged = m_app->tray()->isStaged(orphan.path);
            rows.push_back({ .key = ModelText::exactBytes(orphan.path),
                .name = ModelText::display(Paths::lastComponent(orphan.path)),
                .detail = ModelText::display(AppTexts::leftoverDetail(orphan)),
                .sizeText = ModelText::bytes(orphan.allocatedSize().value_or(0)),
                .staged = staged,
                .checked = staged || m_selection.contains(orphan.path) });
        }
    }
    m_rows.setRows(std::move(rows));
    Q_EMIT changed();
}

void LeftoversPresenter::reset()
{
    if (m_selection.empty())
        return;
    m_selection.clear();
    refresh();
    Q_EMIT selectionChanged();
}

void LeftoversPresenter::toggle(const QByteArray& path)
{
    if (!m_app)
        return;
    const std::string bytes = ModelText::path(path);
    if (m_app->tray()->isStaged(bytes)) {
        // The picks stay as they are, and the row is redrawn through the tray's indexChanged, not
        // from here.
        m_app->tray()->unstage({ bytes });
        return;
    }
    // erase() returns how many entries it removed: 1 means the path was picked and now isn't, 0
    // means it wasn't and gets inserted.
    if (!m_selection.erase(bytes))
        m_selection.insert(bytes);
    refresh();
    Q_EMIT selectionChanged();
}

void LeftoversPresenter::stageSelected()
{
    if (!m_app || m_selection.empty())
        return;
    // The list's order, so the first refusal the alert names is the first row refused.
    std::vector<std::string> paths;
    for (const Leftover& orphan : m_app->apps()->orphans()) {
        if (m_selection.contains(orphan.path))
            paths.push_back(orphan.path);
    }
    // The paths were copied out above, so the picks can be emptied before staging starts, and a
    // refresh that staging sets off finds none left.
    m_selection.clear();
    refresh();
    Q_EMIT selectionChanged();
    m_app->staging()->stage(paths, "Applications", ReclaimCategory::appLeftovers);
}

} // namespace spacehound
