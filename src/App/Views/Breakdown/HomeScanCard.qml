import QtQuick
import QtQuick.Layouts
import Spacehound

// The request to scan the home folder, whose groups stay unmeasured until a scan has read it; the page
// measures again by itself when that scan ends.
Card {
    id: card

    required property BreakdownPresenter presenter

    padding: 18

    RowLayout {
        spacing: 16
        Layout.fillWidth: true

        SymbolIcon {
            symbol: "house"
            size: Typography.largeTitle
            color: AppPalette.accent
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true

            Text {
                text: "Scan your home folder to finish the picture"
                color: AppPalette.primaryText
                font.pixelSize: Typography.headline
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Text {
                text: "Your files and your app data usually hold most of the disk. Scanning only reads; this page updates when it's done."
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Spinner {
            visible: card.presenter.isScanning
        }
        ProminentButtonStyle {
            objectName: "scanHome"
            visible: !card.presenter.isScanning
            text: "Scan Home Folder"
            onClicked: card.presenter.scanHome()
        }
    }
}
