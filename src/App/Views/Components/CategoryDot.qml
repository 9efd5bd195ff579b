import QtQuick

// A dot of `color`, `size` across.
Rectangle {
    property real size: 8

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    Accessible.ignored: true
}
