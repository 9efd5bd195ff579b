/*
 * Reads a Flickable through its property names, so a plain QQuickItem reference is enough; a
 * property the item lacks counts as 0.
 */
#include "FlickableView.hpp"

#include <QQuickItem>

namespace spacehound::FlickableView {

ScrollView vertical(const QQuickItem& flickable)
{
    const double top = flickable.property("topMargin").toDouble();
    const double bottom = flickable.property("bottomMargin").toDouble();
    // With margins of 10 above and 20 below, originY 0 and contentHeight 500, the range starts at
    // -10 and is 530 long.
    return { flickable.property("contentY").toDouble(), flickable.property("originY").toDouble() - top,
        flickable.height(), flickable.property("contentHeight").toDouble() + top + bottom };
}

ScrollView horizontal(const QQuickItem& flickable)
{
    const double left = flickable.property("leftMargin").toDouble();
    const double right = flickable.property("rightMargin").toDouble();
    return { flickable.property("contentX").toDouble(), flickable.property("originX").toDouble() - left,
        flickable.width(), flickable.property("contentWidth").toDouble() + left + right };
}

} // namespace spacehound::FlickableView
