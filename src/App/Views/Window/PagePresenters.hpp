#pragma once

#include <QObject>

#include "App/Shell/AppModel.hpp"
#include "App/Views/Applications/ApplicationsPresenter.hpp"
#include "App/Views/Breakdown/BreakdownPresenter.hpp"
#include "App/Views/Compress/CompressPresenter.hpp"
#include "App/Views/Duplicates/DuplicatesPresenter.hpp"
#include "App/Views/Find/FindPresenter.hpp"
#include "App/Views/History/HistoryPresenter.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "App/Views/Overview/OverviewPresenter.hpp"
#include "App/Views/Suggestions/CleanupViewModel.hpp"

namespace spacehound {

// The pages' presenters, one per page that has one, made once over the app model and kept for the run:
// the window builds a page afresh on each visit and hands it its presenter from here, so the page comes
// back as it was left (the map's centre and selection, the suggestions' staging). The singleton
// "PagePresenters"; made by the window services in main() (or a window test's setup); main thread only.
class PagePresenters : public QObject {
    Q_OBJECT
    Q_PROPERTY(spacehound::OverviewPresenter* overview READ overview CONSTANT)
    Q_PROPERTY(spacehound::BreakdownPresenter* breakdown READ breakdown CONSTANT)
    Q_PROPERTY(spacehound::SpaceExplorer* map READ map CONSTANT)
    Q_PROPERTY(spacehound::CleanupViewModel* suggestions READ suggestions CONSTANT)
    Q_PROPERTY(spacehound::DuplicatesPresenter* duplicates READ duplicates CONSTANT)
    Q_PROPERTY(spacehound::ApplicationsPresenter* applications READ applications CONSTANT)
    Q_PROPERTY(spacehound::CompressPresenter* compress READ compress CONSTANT)
    Q_PROPERTY(spacehound::FindPresenter* find READ find CONSTANT)
    Q_PROPERTY(spacehound::HistoryPresenter* history READ history CONSTANT)

public:
    explicit PagePresenters(AppModel& app, QObject* parent = nullptr);

    [[nodiscard]] OverviewPresenter* overview() { return &m_overview; }
    [[nodiscard]] BreakdownPresenter* breakdown() { return &m_breakdown; }
    [[nodiscard]] SpaceExplorer* map() { return &m_map; }
    [[nodiscard]] CleanupViewModel* suggestions() { return &m_suggestions; }
    [[nodiscard]] DuplicatesPresenter* duplicates() { return &m_duplicates; }
    [[nodiscard]] ApplicationsPresenter* applications() { return &m_applications; }
    [[nodiscard]] CompressPresenter* compress() { return &m_compress; }
    [[nodiscard]] FindPresenter* find() { return &m_find; }
    [[nodiscard]] HistoryPresenter* history() { return &m_history; }

private:
    OverviewPresenter m_overview;
    BreakdownPresenter m_breakdown;
    SpaceExplorer m_map;
    CleanupViewModel m_suggestions;
    DuplicatesPresenter m_duplicates;
    ApplicationsPresenter m_applications;
    CompressPresenter m_compress;
    FindPresenter m_find;
    HistoryPresenter m_history;
};

} // namespace spacehound
