import QtQuick
import QtQuick.Layouts
import Spacehound

// The invitation to a first scan, in place of the scan's figures until there is a tree.
Card {
    id: card

    required property OverviewPresenter presenter

    padding: 18

    RowLayout {
        spacing: 16
        Layout.fillWidth: true

        SymbolIcon {
            symbol: "sparkle.magnifyingglass"
            size: Typography.figure
            color: AppPalette.accent
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true

            Text {
                text: "See where your space went"
                color: AppPalette.primaryText
                font.pixelSize: Typography.headline
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
            Text {
                text: "Scan your home folder to find large folders, duplicates and forgotten projects. Scanning only reads; it never changes anything."
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        ProminentButtonStyle {
            objectName: "scanHome"
            text: "Scan Home Folder"
            onClicked: card.presenter.scanHome()
        }
    }
}
