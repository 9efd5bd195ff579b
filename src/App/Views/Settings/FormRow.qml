import QtQuick
import QtQuick.Layouts
import Spacehound

// One row of a settings form: the `label` at the start and the control (the children) at the end, with a
// hairline above every row but a section's first.
Item {
    id: row

    property string label
    property bool divided: true
    default property alias control: trailing.data

    implicitHeight: Math.max(38, line.implicitHeight + 12)
    Layout.fillWidth: true

    FormDivider {
        visible: row.divided
    }
    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Text {
            text: row.label
            color: AppPalette.primaryText
            font.pixelSize: Typography.body
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Row {
            id: trailing
            spacing: 8
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
        }
    }
}
