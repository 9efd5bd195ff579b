import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One copy in a duplicate group's card: its check box (ticked when the copy is picked for cleanup), the
// folder it lies in (and below it, for a file with several names, its other names), a badge when a build
// tool made it, when it was changed, and whether it stays or waits in the tray. A right click opens the
// page's menu of files for the copy.
Item {
    id: row

    required property var path
    required property string folderText
    required property string folderTooltip
    required property bool inBuildFolder
    required property string modifiedText
    required property bool selected
    required property int status
    required property string checkLabel
    required property string otherNames
    // The page's one menu of files.
    property FileMenu fileMenu

    // A click on the check box; the card answers a refusal.
    signal toggled(var path)

    implicitHeight: line.implicitHeight + 2
    Layout.fillWidth: true

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.fileMenu.openFor(row.path)
    }

    RowLayout {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        CheckButton {
            objectName: "copyCheckBox"
            checkState: row.selected ? Qt.Checked : Qt.Unchecked
            Accessible.name: row.checkLabel
            Accessible.description: row.selected ? "Selected" : "Kept"
            Layout.leftMargin: 2
            onClicked: row.toggled(row.path)
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(Math.max(folderText.implicitWidth, namesText.visible ? namesText.implicitWidth : 0))

            Text {
                id: folderText
                objectName: "folderText"
                text: row.folderText
                color: AppPalette.primaryText
                font.pixelSize: Typography.callout
                elide: Text.ElideMiddle
                Layout.fillWidth: true
                // Whole points: a layout rounds a width down, and a text a fraction short of its own width elides.
                Layout.maximumWidth: Math.ceil(implicitWidth)
                HoverHandler {
                    id: folderHover
                }
                ToolTip.visible: folderHover.hovered
                ToolTip.delay: 600
                ToolTip.text: row.folderTooltip
            }
            Text {
                id: namesText
                objectName: "otherNamesText"
                visible: row.otherNames.length > 0
                text: row.otherNames
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                elide: Text.ElideMiddle
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
            }
        }
        Rectangle {
            objectName: "buildBadge"
            visible: row.inBuildFolder
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: badgeText.implicitHeight + 2
            radius: height / 2
            color: AppPalette.tint(AppPalette.quaternaryText, AppPalette.quaternaryText.a * 0.6)
            HoverHandler {
                id: badgeHover
            }
            ToolTip.visible: badgeHover.hovered
            ToolTip.delay: 600
            ToolTip.text: "Made by a build tool. Building the project again recreates it."
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: "Build output"
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption2
                font.weight: Font.Medium
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        Text {
            text: row.modifiedText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.caption
            Accessible.name: "Modified " + row.modifiedText
        }
        Item {
            implicitWidth: 56
            implicitHeight: statusBadge.implicitHeight

            Rectangle {
                id: statusBadge
                objectName: "keepBadge"
                visible: row.status === DuplicateCopyList.Status.keep
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: keepText.implicitWidth + 16
                implicitHeight: keepText.implicitHeight + 4
                radius: height / 2
                color: AppPalette.tint(AppPalette.good, 0.12)
                Text {
                    id: keepText
                    anchors.centerIn: parent
                    text: "Keep"
                    color: AppPalette.good
                    font.pixelSize: Typography.caption
                    font.weight: Font.DemiBold
                }
            }
            Text {
                objectName: "stagedText"
                visible: row.status === DuplicateCopyList.Status.staged
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Staged"
                color: AppPalette.stagedText
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
            }
        }
    }
}
