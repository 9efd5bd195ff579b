import QtQuick
import Spacehound

// An application's picture: its own icon (`source`, from the applications model: an icon file, or the
// icon read from inside an AppImage) where there is one that loads, else the desktop's icon for its path.
Item {
    id: icon

    property url source
    property var path
    property real size: 30
    readonly property bool showsOwnIcon: image.status === Image.Ready

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        id: image
        anchors.fill: parent
        source: icon.source
        visible: icon.showsOwnIcon
        sourceSize.width: icon.size * 2
        sourceSize.height: icon.size * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        mipmap: true
    }
    FileIcon {
        anchors.fill: parent
        visible: !icon.showsOwnIcon
        path: icon.path
        size: icon.size
    }
}
