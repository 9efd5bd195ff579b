#pragma once

#include <QObject>

namespace spacehound {

// Return and Enter press the button that has the keyboard focus, as Space does, in every window of the
// program, so that no button needs code of its own for it. Buttons that are checked on and off (check
// boxes, switches, tabs) keep to Space. A page or a sheet whose own item has the focus still reads Return
// itself (its default action).
// The view kit makes the one of the process and installs it as an event filter of the application, so it
// sees each Return before the window delivers it. Main thread.
class ReturnKey : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace spacehound
