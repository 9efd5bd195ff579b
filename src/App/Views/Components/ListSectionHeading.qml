import QtQuick
import QtQuick.Layouts
import Spacehound

// The heading line of a titled section of rows: the `heading` and the trailing items (the children) on
// one line.
RowLayout {
    id: line

    property string heading
    default property alias trailing: trailingRow.data

    spacing: 8

    Text {
        text: line.heading
        color: AppPalette.secondaryText
        font.pixelSize: Typography.subheadline
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
    }
    Row {
        id: trailingRow
        spacing: 8
        Layout.alignment: Qt.AlignVCenter
    }
}
