import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The review before anything moves: every staged item by category with its size, a way to keep single
// items, and "Move to Trash", which shows its progress here until the completion takes the sheet's place.
// While a move runs nothing here can close the sheet or start another move. Return moves, unless Cancel has
// the keyboard focus.
Item {
    id: sheet

    readonly property alias review: review

    implicitWidth: 640
    implicitHeight: 580
    focus: true
    Keys.onEscapePressed: review.cancel()
    Keys.onReturnPressed: review.moveToTrash()
    Keys.onEnterPressed: review.moveToTrash()

    ConfirmCleanupModel {
        id: review
        app: AppModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            spacing: 6
            Layout.fillWidth: true
            Layout.margins: 22
            Text {
                objectName: "reviewTitle"
                text: review.title
                color: AppPalette.primaryText
                font.pixelSize: Typography.title
                font.weight: Font.Bold
                Layout.fillWidth: true
            }
            Text {
                text: "Nothing is deleted. Each item goes to the Trash, and you can put it back from History for as long as it stays there. Anything that changed since it was measured is skipped."
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Rectangle {
            implicitHeight: 1
            color: AppPalette.cardStroke
            Layout.fillWidth: true
        }
        ListView {
            id: list
            objectName: "reviewList"
            clip: true
            model: review.items
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 260
            ScrollBar.vertical: ScrollBar {}

            section.property: "section"
            // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
            // qmllint disable unqualified
            section.delegate: RowLayout {
                id: header

                required property string section
                readonly property var info: review.sectionInfo[section] ?? ({ title: "", totalText: "" })

                width: ListView.view.width
                spacing: 8
                CategoryDot {
                    size: 9
                    color: AppPalette.categoryFills[header.section] ?? AppPalette.kept
                    Layout.leftMargin: 16
                    Layout.topMargin: 10
                }
                Text {
                    text: header.info.title
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.subheadline
                    font.weight: Font.DemiBold
                    Layout.topMargin: 10
                    Accessible.role: Accessible.Heading
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    text: header.info.totalText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.subheadline
                    font.weight: Font.DemiBold
                    Layout.rightMargin: 16
                    Layout.topMargin: 10
                }
            }
            // qmllint enable unqualified
            // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
            // qmllint disable unqualified
            delegate: StagedRow {
                width: ListView.view.width
                disabled: review.isCleaning
                fileMenu: stagedMenu
                onKeep: review.keep(path)
            }
            // qmllint enable unqualified
            remove: Transition {
                NumberAnimation { property: "opacity"; to: 0; duration: 180 }
            }
            displaced: Transition {
                NumberAnimation { property: "y"; duration: 180; easing.type: Easing.OutCubic }
            }
        }
        // The menu of every staged row.
        FileMenu {
            id: stagedMenu
            objectName: "stagedMenu"
        }
        Rectangle {
            implicitHeight: 1
            color: AppPalette.cardStroke
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.margins: 18

            RowLayout {
                visible: review.isCleaning
                spacing: 10
                ProgressBar {
                    objectName: "moveProgress"
                    from: 0
                    to: review.progressBound
                    value: review.progressValue
                    Layout.preferredWidth: 180
                }
                Text {
                    objectName: "movingText"
                    text: review.movingText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                }
            }
            ColumnLayout {
                visible: !review.isCleaning
                spacing: 0
                Text {
                    text: "Total"
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                }
                Text {
                    objectName: "reviewTotal"
                    text: review.totalText
                    color: AppPalette.primaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.figureSmall
                    font.weight: Font.Bold
                }
            }
            Item {
                Layout.fillWidth: true
            }
            BorderedButtonStyle {
                objectName: "cancelButton"
                text: "Cancel"
                enabled: !review.isCleaning
                onClicked: review.cancel()
            }
            ProminentButtonStyle {
                objectName: "moveButton"
                text: "Move to Trash"
                symbol: "trash"
                enabled: review.canMove
                onClicked: review.moveToTrash()
            }
        }
    }
}
