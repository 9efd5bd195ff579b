import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The tray items the current suggestions do not list (staged on other pages, or suggestions a newer
// analysis dropped), so everything in the tray can be seen and unstaged here. Absent while there are none.
ListSection {
    id: section

    property CleanupViewModel page

    visible: page.otherItems.count > 0
    heading: "Added from other views"
    Layout.fillWidth: true

    trailing: Text {
        text: section.page.otherTotalText
        color: AppPalette.secondaryText
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.subheadline
        font.weight: Font.DemiBold
    }

    // The menu of every row.
    FileMenu {
        id: otherMenu
    }

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Repeater {
        id: rows
        model: section.page.otherItems

        ColumnLayout {
            id: item

            required property int index
            required property var path
            required property string name
            required property string detail
            required property string sizeText
            required property string checkLabel

            spacing: 0
            Layout.fillWidth: true

            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                Layout.topMargin: 10
                Layout.bottomMargin: 10

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: otherMenu.openFor(item.path)
                }
                CheckButton {
                    objectName: "otherCheckBox"
                    checkState: "on"
                    Accessible.name: item.checkLabel
                    onClicked: section.page.unstage(item.path)
                }
                FileLabel {
                    path: item.path
                    title: item.name
                    detail: item.detail
                    iconSize: 28
                    spacing: 12
                }
                Text {
                    text: item.sizeText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                }
            }
            Rectangle {
                visible: item.index < rows.count - 1
                implicitHeight: 1
                color: AppPalette.cardStroke
                Layout.fillWidth: true
                Layout.leftMargin: 46
            }
        }
    }
    // qmllint enable unqualified
}
