import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The tray panel's content, 260 points wide: the startup disk's ring, free space and name, what the
// suggestions could free and what waits in the cleanup tray, a running scan's count, and the four actions.
// Everything is MenuBarModel's.
Pane {
    id: view

    width: 260
    padding: 14
    background: Rectangle {
        color: AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke
        radius: 10
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        RowLayout {
            spacing: 12

            DiskBreakdownModel {
                id: breakdown
                volume: MenuBarModel.volume
                categoryBytes: MenuBarModel.categoryBytes
            }
            DiskUsageRing {
                objectName: "panelRing"
                slices: breakdown.slices
                thickness: 9
                gap: 0.006
                bracketWidth: 12
                bracketGap: 4
                Layout.preferredWidth: 54
                Layout.preferredHeight: 54
            }
            Column {
                spacing: 2
                Layout.alignment: Qt.AlignVCenter
                Text {
                    objectName: "panelFree"
                    text: MenuBarModel.freeText
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.panelFigure
                    font.weight: Font.Bold
                    font.family: Typography.tabularFamily
                }
                Text {
                    objectName: "panelDiskName"
                    text: MenuBarModel.diskName
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            MenuBarFigure {
                objectName: "panelReclaimable"
                Layout.fillWidth: true
                label: "Reclaimable"
                value: MenuBarModel.reclaimableText
                valueColor: AppPalette.accent
            }
            MenuBarFigure {
                objectName: "panelTray"
                Layout.fillWidth: true
                label: "In Cleanup tray"
                value: MenuBarModel.trayText
            }
            Row {
                objectName: "panelScanning"
                visible: MenuBarModel.isScanning
                spacing: 6
                Spinner {
                    size: 12
                    running: parent.visible
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: MenuBarModel.scanningText
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppPalette.cardStroke }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            MenuBarButton {
                objectName: "quickScanButton"
                Layout.fillWidth: true
                text: "Quick Scan"
                symbol: "bolt"
                enabled: !MenuBarModel.isScanning
                onClicked: MenuBarModel.quickScan()
            }
            MenuBarButton {
                objectName: "openButton"
                Layout.fillWidth: true
                text: "Open Spacehound"
                symbol: "macwindow"
                onClicked: MenuBarModel.openSpacehound()
            }
            MenuBarButton {
                objectName: "reviewButton"
                Layout.fillWidth: true
                visible: MenuBarModel.hasTrayItems
                text: "Review Cleanup…"
                symbol: "checklist"
                onClicked: MenuBarModel.reviewCleanup()
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppPalette.cardStroke }

        MenuBarButton {
            objectName: "quitButton"
            Layout.fillWidth: true
            text: "Quit Spacehound"
            onClicked: MenuBarModel.quit()
        }
    }
}
