#include "KeyScroll.hpp"

#include <optional>

#include "App/ViewCore/ScrollKeys.hpp"

namespace spacehound {

namespace {

// A line of text and its spacing in the pages' body size.
constexpr double lineStep = 40;

std::optional<ScrollKey> scrollKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return ScrollKey::lineUp;
    case Qt::Key_Down:
        return ScrollKey::lineDown;
    case Qt::Key_PageUp:
        return ScrollKey::pageUp;
    case Qt::Key_PageDown:
        return ScrollKey::pageDown;
    case Qt::Key_Home:
        return ScrollKey::top;
    case Qt::Key_End:
        return ScrollKey::bottom;
    default:
        return std::nullopt;
    }
}

} // namespace

KeyScroll::KeyScroll(QObject* parent)
    : QObject(parent)
{
}

void KeyScroll::setFlickable(QQuickItem* flickable)
{
    if (m_flickable == flickable)
        return;
    m_flickable = flickable;
    Q_EMIT flickableChanged();
}

bool KeyScroll::scroll(int key)
{
    const std::optional<ScrollKey> scrollBy = scrollKey(key);
    if (!scrollBy || !m_flickable)
        return false;
    // The margins are scrolled into like the content.
    const double top = m_flickable->property("topMargin").toDouble();
    const double bottom = m_flickable->property("bottomMargin").toDouble();
    const ScrollView view { m_flickable->property("contentY").toDouble(),
        m_flickable->property("originY").toDouble() - top, m_flickable->height(),
        m_flickable->property("contentHeight").toDouble() + top + bottom };
    m_flickable->setProperty("contentY", scrolledContentY(view, *scrollBy, lineStep));
    return true;
}

} // namespace spacehound
