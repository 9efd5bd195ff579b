#pragma once

#include <QObject>

#include "App/Shell/AppModel.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "App/Views/Suggestions/CleanupViewModel.hpp"

namespace spacehound {

// The pages' presenters, one per page that has one, made once over the app model and kept for the run:
// the window builds a page afresh on each visit and hands it its presenter from here, so the page comes
// back as it was left (the map's centre and selection, the suggestions' staging). The singleton
// "PagePresenters"; made by the window services in main() (or a window test's setup); main thread only.
class PagePresenters : public QObject {
    Q_OBJECT
    Q_PROPERTY(spacehound::SpaceExplorer* map READ map CONSTANT)
    Q_PROPERTY(spacehound::CleanupViewModel* suggestions READ suggestions CONSTANT)

public:
    explicit PagePresenters(AppModel& app, QObject* parent = nullptr);

    [[nodiscard]] SpaceExplorer* map() { return &m_map; }
    [[nodiscard]] CleanupViewModel* suggestions() { return &m_suggestions; }

private:
    SpaceExplorer m_map;
    CleanupViewModel m_suggestions;
};

} // namespace spacehound
