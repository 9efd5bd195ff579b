import QtQuick
import Spacehound

// The centre folder's name and size in the sunburst's hole, or "Back" while the pointer is in the hole
// and there is a folder to go back to.
Item {
    id: label

    property string name
    property string sizeText
    property bool showsBack: false

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 3
        opacity: label.showsBack ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

        Text {
            width: parent.width
            text: label.name
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(Typography.headline * 0.7)
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: AppPalette.primaryText
        }
        Text {
            width: parent.width
            text: label.sizeText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.title3
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            horizontalAlignment: Text.AlignHCenter
            color: AppPalette.secondaryText
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 3
        opacity: label.showsBack ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

        SymbolIcon {
            symbol: "arrow.up.left.circle.fill"
            size: Typography.title2
            color: AppPalette.accent
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            text: "Back"
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            color: AppPalette.primaryText
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
