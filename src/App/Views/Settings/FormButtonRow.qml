import QtQuick
import QtQuick.Layouts
import Spacehound

// A form row that is one button in the standard look, centred, with a hairline above it unless it is the
// section's first row.
Item {
    id: row

    property alias text: button.text
    property alias buttonName: button.objectName
    property bool divided: false

    signal clicked()

    implicitHeight: 44
    Layout.fillWidth: true

    FormDivider {
        visible: row.divided
    }
    BorderedButtonStyle {
        id: button
        anchors.centerIn: parent
        onClicked: row.clicked()
    }
}
