import QtQuick
import Spacehound

// The desktop's icon for the file or folder at `path` (exact bytes or text), `size` square; icons are
// looked up once per type and size.
Item {
    id: icon

    property var path
    property real size: 18
    readonly property alias status: image.status

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        id: image
        anchors.fill: parent
        source: IconCache.source(icon.path)
        sourceSize.width: icon.size * 2
        sourceSize.height: icon.size * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
}
