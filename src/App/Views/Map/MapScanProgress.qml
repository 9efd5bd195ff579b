import QtQuick
import QtQuick.Layouts
import Spacehound

// The running scan's figures on the map page: files and folders counted, bytes so far and the folder
// being read.
Card {
    id: card

    padding: 14

    ColumnLayout {
        width: parent.width
        spacing: 6
        RowLayout {
            spacing: 10
            Spinner {
                size: 18
                running: card.visible
            }
            Text {
                text: "Scanning…"
                font.pixelSize: Typography.headline
                font.weight: Font.DemiBold
                color: AppPalette.primaryText
            }
            Item { Layout.fillWidth: true }
            Text {
                text: {
                    ViewText.sizeRevision // a new locale gives a new text
                    return ViewText.bytes(AppModel.scan.bytesCounted)
                }
                font.family: Typography.tabularFamily
                font.pixelSize: Typography.headline
                color: AppPalette.secondaryText
            }
        }
        Text {
            text: AppModel.scan.currentPath
            font.pixelSize: Typography.caption
            color: AppPalette.secondaryText
            elide: Text.ElideMiddle
            Layout.fillWidth: true
        }
    }
}
