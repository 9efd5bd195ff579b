import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The foot of the sidebar: the limited-access box while Full Disk Access is off, then the free space of
// the scanned volume (or of the startup disk before any scan).
ColumnLayout {
    id: footer

    spacing: 10

    Item { Layout.preferredHeight: 2 }

    NoteBox {
        visible: !AppModel.access.hasFullDiskAccess
        inset: 10
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12

        RowLayout {
            spacing: 5
            SymbolIcon {
                symbol: "lock.shield"
                size: Typography.caption
                color: AppPalette.warning
            }
            Text {
                text: "Limited access"
                color: AppPalette.warning
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
            ToolButton {
                id: helpButton
                implicitWidth: 20
                implicitHeight: 20
                padding: 0
                contentItem: SymbolIcon {
                    symbol: "questionmark.circle"
                    size: Typography.callout
                    color: AppPalette.secondaryText
                }
                ToolTip.visible: hovered
                ToolTip.text: "What Full Disk Access unlocks"
                Accessible.name: "Help"
                onClicked: AppModel.window.showHelp(WindowState.HelpTopic.fullDiskAccess)
            }
        }
        Text {
            text: "Some folders, like Mail and Safari data, can't be measured without Full Disk Access."
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption2
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    ColumnLayout {
        id: volume

        readonly property volumeBlock block: MainWindowModel.volumeBlock

        visible: block.valid
        spacing: 5
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: visible ? block.name + ", " + block.text : ""

        RowLayout {
            spacing: 5
            SymbolIcon {
                symbol: volume.block.symbol || "internaldrive"
                size: Typography.caption
                color: AppPalette.secondaryText
            }
            Text {
                text: volume.block.name || ""
                color: AppPalette.primaryText
                font.pixelSize: Typography.caption
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
        SizeBar {
            fraction: volume.block.fraction || 0
            barHeight: 5
            color: AppPalette.accent
            Layout.fillWidth: true
        }
        Text {
            text: volume.block.text || ""
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.caption2
            Layout.fillWidth: true
        }
    }
}
