import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// Stands in for a sheet that is not built yet: its title and a button that closes it.
Item {
    id: placeholder

    property string title
    property string closeTitle: "Close"

    signal closeRequested()

    implicitWidth: 560
    implicitHeight: 220

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24

        Text {
            text: placeholder.title
            color: AppPalette.primaryText
            font.pixelSize: Typography.title2
            font.weight: Font.DemiBold
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        ProminentButtonStyle {
            text: placeholder.closeTitle
            focus: true
            Layout.alignment: Qt.AlignRight
            onClicked: placeholder.closeRequested()
        }
    }
}
