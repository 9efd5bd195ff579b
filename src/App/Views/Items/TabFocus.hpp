#pragma once

#include <QObject>

namespace spacehound {

// Keeps the keyboard focus in sight and in order in every window of the program, so that no page needs
// code of its own for it:
// - whatever Tab or Shift+Tab focuses is scrolled into view in each scroll area that holds it;
// - in a list (a ListView), Tab and Shift+Tab go from row to row in the list's order, the header first and
//   the footer last. A list makes only the rows near its viewport, and Qt's Tab chain follows the order in
//   which the rows were made, so Tab alone would skip the rows not made yet and jump between rows made out
//   of order after a scroll back up.
// The view kit makes the one of the process and installs it as an event filter of the application, so it
// sees each Tab before the window delivers it. Main thread.
class TabFocus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace spacehound
