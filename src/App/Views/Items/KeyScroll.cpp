#include "KeyScroll.hpp"

#include <optional>

#include "App/ViewCore/ScrollKeys.hpp"
#include "FlickableView.hpp"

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
    // A list knows its length only near the rows it has made: it goes to its ends itself first, so that
    // the length read below is that of the rows there.
    if (*scrollBy == ScrollKey::top || *scrollBy == ScrollKey::bottom) {
        const char* method
            = *scrollBy == ScrollKey::top ? "positionViewAtBeginning()" : "positionViewAtEnd()";
        if (m_flickable->metaObject()->indexOfMethod(method) >= 0)
            QMetaObject::invokeMethod(
                m_flickable, *scrollBy == ScrollKey::top ? "positionViewAtBeginning" : "positionViewAtEnd");
    }
    m_flickable->setProperty(
        "contentY", scrolledContentY(FlickableView::vertical(*m_flickable), *scrollBy, lineStep));
    return true;
}

} // namespace spacehound
