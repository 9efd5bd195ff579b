import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The path bar: one crumb per folder from the scanned root down to the centre, the centre last and
// always in view; a click zooms to that folder.
ListView {
    id: bar

    required property SpaceExplorer explorer

    orientation: ListView.Horizontal
    spacing: 4
    clip: true
    interactive: contentWidth > width
    boundsBehavior: Flickable.StopAtBounds
    implicitHeight: 28
    model: explorer.breadcrumb
    onCountChanged: positionViewAtEnd()
    onWidthChanged: positionViewAtEnd()
    Accessible.role: Accessible.List
    Accessible.name: "Path"

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    delegate: Row {
        id: crumb

        required property mapCrumb modelData
        required property int index

        height: bar.height
        spacing: 4

        SymbolIcon {
            visible: crumb.index > 0
            symbol: "chevron.compact.right"
            size: Typography.callout
            color: AppPalette.tertiaryText
            anchors.verticalCenter: parent.verticalCenter
        }
        AbstractButton {
            id: button
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 6
            rightPadding: 6
            topPadding: 3
            bottomPadding: 3
            focusPolicy: Qt.StrongFocus
            Accessible.name: crumb.modelData.name
            Accessible.description: "Zoom to this folder"
            onClicked: bar.explorer.zoom(crumb.modelData.node)

            contentItem: Row {
                spacing: 5
                FileIcon {
                    visible: crumb.index === 0
                    path: crumb.index === 0 ? bar.explorer.path(0) : ""
                    size: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: crumb.modelData.name
                    font.pixelSize: Typography.title3
                    font.weight: crumb.modelData.isLast ? Font.DemiBold : Font.Normal
                    color: crumb.modelData.isLast ? AppPalette.primaryText : AppPalette.secondaryText
                    elide: Text.ElideMiddle
                    width: Math.min(implicitWidth, 260)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            background: Rectangle {
                radius: 5
                color: button.hovered ? AppPalette.tint(AppPalette.primaryText, 0.06) : AppPalette.clear
                FocusRing {
                    visible: button.visualFocus
                }
            }
        }
    }
    // qmllint enable unqualified
}
