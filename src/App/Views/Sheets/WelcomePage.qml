import QtQuick
import QtQuick.Layouts
import Spacehound

// The welcome's first page: the program's icon growing in as the page appears, its name and its promise
// in one line.
ColumnLayout {
    id: welcome

    property bool appeared: false

    spacing: 18
    Component.onCompleted: appeared = true

    Image {
        objectName: "welcomeIcon"
        source: "qrc:/Spacehound/icons/spacehound.svg"
        sourceSize.width: 256
        sourceSize.height: 256
        Layout.preferredWidth: 128
        Layout.preferredHeight: 128
        Layout.alignment: Qt.AlignHCenter
        scale: welcome.appeared ? 1 : 0.8
        opacity: welcome.appeared ? 1 : 0
        Accessible.ignored: true
        Behavior on scale {
            enabled: !AppPalette.reduceMotion
            SpringAnimation { spring: 3; damping: 0.3; epsilon: 0.005 }
        }
        Behavior on opacity {
            enabled: !AppPalette.reduceMotion
            NumberAnimation { duration: 400 }
        }
    }
    Text {
        text: "Welcome to Spacehound"
        color: AppPalette.primaryText
        font.pixelSize: Typography.welcomeTitle
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        Layout.fillWidth: true
    }
    Text {
        text: "See what's filling your computer, and make room safely."
        color: AppPalette.secondaryText
        font.pixelSize: Typography.title3
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
