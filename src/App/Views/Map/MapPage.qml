import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The map page: the explorer of the last scan's tree (with a progress card above it while a new scan
// runs), the running scan's progress before there is a tree, or an invitation to scan. Its presenter, the
// explorer, is the window's and outlives the page.
Item {
    id: page

    required property SpaceExplorer presenter
    // Which page this is, for the window.
    readonly property int section: WindowState.AppSection.map
    readonly property alias explorerView: explorerView

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: page.presenter.hasTree

        MapScanProgress {
            visible: page.presenter.isScanning
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: 12
        }
        SpaceExplorerView {
            id: explorerView
            explorer: page.presenter
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    ColumnLayout {
        visible: !page.presenter.hasTree && page.presenter.isScanning
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 28 }
        spacing: 20

        PageHeader {
            title: "Map"
            subtitle: "Measuring every folder. You can look around as soon as it's done."
            Layout.fillWidth: true
        }
        MapScanProgress {
            Layout.fillWidth: true
        }
    }

    EmptyState {
        visible: !page.presenter.hasTree && !page.presenter.isScanning
        anchors.centerIn: parent
        symbol: "chart.pie"
        title: "Nothing scanned yet"
        message: "Scan your home folder, your whole computer or any folder to see what's taking up space. You can also drop a folder anywhere in this window."

        ProminentButtonStyle {
            text: "Scan Home Folder"
            onClicked: AppModel.scanHome()
        }
        MapButton {
            text: "Choose Folder…"
            large: true
            onClicked: page.ApplicationWindow.window?.chooseFolderToScan()
        }
    }
}
