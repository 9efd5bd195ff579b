import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One suggested item: its check box (an eye for items shown for information only), icon, title, second
// line and size, with what the field guide says about it on hover and a button that shows it in the file
// manager.
SuggestionRowFrame {
    id: row
    objectName: "candidate-" + row.entry.detail

    property CleanupViewModel page
    // The page's one menu of files, opened here for this row.
    property FileMenu fileMenu

    Item {
        implicitHeight: line.implicitHeight + 8
        Layout.fillWidth: true
        Layout.leftMargin: 46
        Layout.rightMargin: 14
        Layout.bottomMargin: row.entry.groupEnd ? 14 : 0

        HoverHandler {
            id: hover
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: row.fileMenu.openFor(row.entry.path)
        }
        // The highlight reaches 6 points past the contents, which line up with the rule's text.
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: -6
            anchors.rightMargin: -6
            radius: 6
            color: hover.hovered ? AppPalette.tint(AppPalette.primaryText, 0.04)
                                 : AppPalette.clear
        }
        RowLayout {
            id: line
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            CheckButton {
                objectName: "candidateCheckBox"
                visible: !row.entry.reportOnly
                checkState: row.entry.checkState
                Accessible.name: row.entry.checkLabel
                onClicked: row.page.toggleCandidate(row.entry.path)
            }
            SymbolIcon {
                visible: row.entry.reportOnly
                symbol: "eye"
                size: Typography.body
                color: AppPalette.secondaryText
                Layout.preferredWidth: 20
                HoverHandler {
                    id: eyeHover
                }
                ToolTip.visible: eyeHover.hovered
                ToolTip.delay: 600
                ToolTip.text: "Spacehound shows this, but you decide what to do with it."
            }
            FileLabel {
                path: row.entry.path
                title: row.entry.title
                detail: row.entry.detail
                tooltip: row.entry.tooltip
            }
            AbstractButton {
                visible: hover.hovered
                padding: 0
                Accessible.name: "Show in File Manager"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Show in File Manager"
                onClicked: FileActions.reveal(row.entry.path)
                contentItem: SymbolIcon {
                    symbol: "magnifyingglass.circle"
                    size: Typography.body
                    color: AppPalette.secondaryText
                }
                background: null
            }
            Text {
                text: row.entry.sizeText
                color: AppPalette.secondaryText
                font.family: Typography.tabularFamily
                font.pixelSize: Typography.callout
            }
        }
    }
}
