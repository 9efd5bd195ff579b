import QtQuick
import QtQuick.Layouts
import Spacehound

// One figure of the tray panel: the label in the secondary colour, then the value at the trailing edge,
// with tabular digits, in `valueColor`.
RowLayout {
    property alias label: labelText.text
    property alias value: valueText.text
    property color valueColor: AppPalette.secondaryText

    Text {
        id: labelText
        color: AppPalette.secondaryText
        font.pixelSize: Typography.callout
    }
    Item { Layout.fillWidth: true }
    Text {
        id: valueText
        color: parent.valueColor
        font.pixelSize: Typography.callout
        font.family: Typography.tabularFamily
    }
}
