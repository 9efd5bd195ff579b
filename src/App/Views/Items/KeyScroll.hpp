#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// Scrolls a page's or a sheet's scroll area with the keys while the area has the keyboard focus: the up
// and down arrows by a line, Page Up and Page Down by a page, Home and End to the ends. The area forwards
// its keys and takes the Tab key's focus:
//
//   Flickable {
//       id: area
//       activeFocusOnTab: true
//       Keys.onPressed: (event) => event.accepted = scroller.scroll(event.key)
//       KeyScroll { id: scroller; flickable: area }
//   }
//
// The maths is scrolledContentY's; this object only reads and moves the Flickable. Main thread.
class KeyScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A Flickable (a ScrollView's contentItem, a ListView).
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    explicit KeyScroll(QObject* parent = nullptr);

    [[nodiscard]] QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);

    // Scrolls for `key` (a Qt::Key); false for a key that does not scroll, which the area lets through.
    Q_INVOKABLE bool scroll(int key);

Q_SIGNALS:
    void flickableChanged();

private:
    QPointer<QQuickItem> m_flickable;
};

} // namespace spacehound
