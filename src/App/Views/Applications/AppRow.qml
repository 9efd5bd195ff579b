import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One application in the apps tab's list: its icon, its name (with a mark for Apple's own), its caption,
// and its size with its support files, or a small progress indicator until it is measured. Read as one
// element. A click selects it.
ItemDelegate {
    id: row

    required property var path
    required property string name
    required property string caption
    required property bool isApple
    required property bool isMeasured
    required property string sizeText
    required property url iconSource
    required property int index
    property bool selected: false

    padding: 0
    leftPadding: 10
    rightPadding: 10
    topPadding: 2 + 4
    bottomPadding: 2 + 4
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: name + (caption.length > 0 ? ", " + caption : "") + (isMeasured ? ", " + sizeText : "")
    Accessible.selected: selected

    background: Rectangle {
        radius: 6
        color: row.selected ? AppPalette.tint(AppPalette.accent, 0.16)
             : row.hovered ? AppPalette.tint(AppPalette.primaryText, 0.05) : AppPalette.clear
    }

    contentItem: RowLayout {
        spacing: 10

        AppIcon {
            source: row.iconSource
            path: row.path
            size: 30
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Row {
                spacing: 5
                Layout.fillWidth: true
                Text {
                    // As wide as the name, or what is left beside the mark.
                    width: Math.min(implicitWidth, parent.width - (row.isApple ? Typography.caption2 + parent.spacing : 0))
                    text: row.name
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.body
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.isApple
                    symbol: "applelogo"
                    size: Typography.caption2
                    color: AppPalette.secondaryText
                }
            }
            Text {
                text: row.caption
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        Text {
            visible: row.isMeasured
            text: row.sizeText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.callout
        }
        Spinner {
            visible: !row.isMeasured
            size: 14
        }
    }
}
