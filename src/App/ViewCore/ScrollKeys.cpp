#include "App/ViewCore/ScrollKeys.hpp"

#include <algorithm>

namespace spacehound {

double scrolledContentY(const ScrollView& view, ScrollKey key, double lineStep)
{
    const double last = view.originY + std::max(0.0, view.contentHeight - view.viewportHeight);
    const double page = std::max(lineStep, view.viewportHeight - lineStep);
    double target = view.contentY;
    switch (key) {
    case ScrollKey::lineUp:
        target -= lineStep;
        break;
    case ScrollKey::lineDown:
        target += lineStep;
        break;
    case ScrollKey::pageUp:
        target -= page;
        break;
    case ScrollKey::pageDown:
        target += page;
        break;
    case ScrollKey::top:
        target = view.originY;
        break;
    case ScrollKey::bottom:
        target = last;
        break;
    }
    return std::clamp(target, view.originY, last);
}

} // namespace spacehound
