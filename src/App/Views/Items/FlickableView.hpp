#pragma once

#include "App/ViewCore/ScrollKeys.hpp"

class QQuickItem;

namespace spacehound::FlickableView {

// What a Flickable (a ListView, a ScrollView's contentItem) shows of its content along one axis, read from
// its properties for the scroll maths of ScrollKeys; its margins are scrolled into like the content.
[[nodiscard]] ScrollView vertical(const QQuickItem& flickable);
// The same across: contentX, originX, the left and right margins, the widths.
[[nodiscard]] ScrollView horizontal(const QQuickItem& flickable);

} // namespace spacehound::FlickableView
