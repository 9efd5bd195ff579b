/*
 * Hands the same app model to each presenter during construction, before a page can ask for one of
 * them.
 */
#include "PagePresenters.hpp"

namespace spacehound {

PagePresenters::PagePresenters(AppModel& app, QObject* parent)
    : QObject(parent)
{
    m_overview.setApp(&app);
    m_breakdown.setApp(&app);
    m_map.setApp(&app);
    m_suggestions.setApp(&app);
    m_duplicates.setApp(&app);
    m_applications.setApp(&app);
    m_compress.setApp(&app);
    m_find.setApp(&app);
    m_history.setApp(&app);
}

} // namespace spacehound
