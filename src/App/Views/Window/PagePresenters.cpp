#include "PagePresenters.hpp"

namespace spacehound {

PagePresenters::PagePresenters(AppModel& app, QObject* parent)
    : QObject(parent)
{
    m_map.setApp(&app);
    m_suggestions.setApp(&app);
}

} // namespace spacehound
