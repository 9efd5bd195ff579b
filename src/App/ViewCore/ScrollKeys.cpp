/*
 * Works out the new scroll position for a key press or for bringing a stretch of content into
 * view, held within the content's limits.
 */
#include "App/ViewCore/ScrollKeys.hpp"

#include <algorithm>

namespace spacehound {

namespace {

// Content shorter than the viewport gives `originY`, so the clamps below never get an upper limit
// under their lower one.
double lastContentY(const ScrollView& view)
{
    return view.originY + std::max(0.0, view.contentHeight - view.viewportHeight);
}

} // namespace

double scrolledContentY(const ScrollView& view, ScrollKey key, double lineStep)
{
    const double last = lastContentY(view);
    // A page keeps one line of overlap, but moves at least one line in a tiny viewport.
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

double contentYShowing(const ScrollView& view, double start, double end, double margin)
{
    const double room = view.viewportHeight - 2 * margin;
    double target = view.contentY;
    // `start` and `end` count from the viewport's top. A stretch too tall to fit shows its start.
    if (end - start > room || start < margin)
        target += start - margin;
    else if (end > view.viewportHeight - margin)
        target += end - (view.viewportHeight - margin);
    return std::clamp(target, view.originY, lastContentY(view));
}

} // namespace spacehound
