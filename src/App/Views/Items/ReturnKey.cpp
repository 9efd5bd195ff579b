#include "ReturnKey.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace spacehound {

namespace {

bool isReturn(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A push button: a Qt Quick Controls button that is not checked on and off.
bool isPushButton(const QQuickItem& item)
{
    return item.inherits("QQuickAbstractButton") && !item.property("checkable").toBool() && item.isEnabled()
        && item.isVisible();
}

// Presses and lets go of `button` with Space, the key the controls take, so that Return does all that Space
// does: the pressed look, the click, the button's action.
void pressWithSpace(QQuickItem& button)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&button, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&button, &release);
}

} // namespace

bool ReturnKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!focus || !isReturn(key) || !isPushButton(*focus))
        return false;
    // One press for each key press, held or not; the release has been acted on with it.
    if (event->type() == QEvent::KeyPress && !key.isAutoRepeat())
        pressWithSpace(*focus);
    return true;
}

} // namespace spacehound
