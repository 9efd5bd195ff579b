import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The toolbar above the page: while a scan runs its spinner and Stop, then the scan menu and the cleanup
// tray button, at the trailing end.
Item {
    id: toolbar
    objectName: "mainToolbar"

    signal chooseFolder()

    readonly property bool isScanning: AppModel.scan.phase === ScanModel.PhaseKind.scanning

    implicitHeight: 52

    RowLayout {
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Spinner {
            id: spinner
            objectName: "scanSpinner"
            visible: toolbar.isScanning
            size: 22
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: MainWindowModel.scanningTooltip
            Accessible.name: MainWindowModel.scanningTooltip
        }
        ToolbarButton {
            objectName: "stopButton"
            visible: toolbar.isScanning
            text: "Stop"
            symbol: "stop.circle"
            tip: "Stop scanning"
            onClicked: AppModel.scan.cancel()
        }
        ScanMenu {
            onChooseFolder: toolbar.chooseFolder()
        }
        Loader {
            id: trayButton
            sourceComponent: AppModel.tray.count > 0 ? stagedTray : emptyTray
        }
    }

    Component {
        id: stagedTray
        StagedButtonStyle {
            objectName: "trayButton"
            text: MainWindowModel.trayTitle
            symbol: "tray.full"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "Review everything staged for cleanup (Ctrl+Shift+C)"
            ToolTip.delay: 600
            onClicked: AppModel.staging.requestCleanup()
        }
    }
    Component {
        id: emptyTray
        ToolbarButton {
            objectName: "trayButton"
            text: MainWindowModel.trayTitle
            symbol: "tray"
            tip: "Review everything staged for cleanup (Ctrl+Shift+C)"
            onClicked: AppModel.staging.requestCleanup()
        }
    }
}
