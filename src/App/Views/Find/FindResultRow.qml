import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One match in the find page's table: its icon, name (with what the field guide calls it, and a mark
// while it waits in the tray), size, kind, when it last changed and the folder it lies in. A click
// selects (with Ctrl or Shift as usual), a double click shows it in the file manager, a right click opens
// the menu of the rows it belongs to.
Rectangle {
    id: row

    required property int index
    required property string name
    required property var path
    required property string sizeText
    required property string kindTitle
    required property string modifiedText
    required property string whereText
    required property string folder
    required property bool staged
    required property bool selected
    required property bool current
    property FindPresenter presenter
    property var widths: [0, 0, 0, 0, 0]
    readonly property color textColor: selected ? AppPalette.onAccent : AppPalette.primaryText
    readonly property color quietColor: selected ? AppPalette.tint(AppPalette.onAccent, 0.8) : AppPalette.secondaryText

    // A right click on the row.
    signal menuRequested(int index)

    implicitHeight: 26
    color: selected ? AppPalette.accent
                    : index % 2 === 1 ? AppPalette.tint(AppPalette.primaryText, 0.03) : AppPalette.clear

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            if (mouse.button === Qt.RightButton)
                row.menuRequested(row.index)
            else
                row.presenter.clickRow(row.index, mouse.modifiers)
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                FileActions.reveal(row.path)
        }
    }

    Row {
        anchors.fill: parent

        RowLayout {
            width: row.widths[0]
            height: parent.height
            spacing: 8
            FileIcon {
                path: row.path
                size: 18
                Layout.leftMargin: 8
            }
            Text {
                objectName: "nameText"
                text: row.name
                color: row.textColor
                font.pixelSize: Typography.body
                elide: Text.ElideRight
                Layout.fillWidth: true
                // Whole points: a layout rounds a width down, and a text a fraction short of its own width elides.
                Layout.maximumWidth: Math.ceil(implicitWidth)
            }
            Text {
                readonly property string guideTitle: ViewText.fieldGuideTitle(row.path)
                visible: guideTitle.length > 0
                text: guideTitle
                color: row.quietColor
                font.pixelSize: Typography.caption
                elide: Text.ElideRight
                Layout.fillWidth: true
                // Whole points: a layout rounds a width down, and a text a fraction short of its own width elides.
                Layout.maximumWidth: Math.ceil(implicitWidth)
            }
            SymbolIcon {
                objectName: "stagedMark"
                visible: row.staged
                symbol: "tray.full.fill"
                size: Typography.caption
                color: row.selected ? AppPalette.onAccent : AppPalette.stagedText
            }
            Item {
                Layout.fillWidth: true
            }
        }
        Text {
            width: row.widths[1]
            height: parent.height
            rightPadding: 8
            text: row.sizeText
            color: row.textColor
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.body
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            width: row.widths[2]
            height: parent.height
            leftPadding: 8
            rightPadding: 8
            text: row.kindTitle
            color: row.textColor
            font.pixelSize: Typography.body
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            width: row.widths[3]
            height: parent.height
            leftPadding: 8
            rightPadding: 8
            text: row.modifiedText
            color: row.textColor
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.body
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            width: row.widths[4]
            height: parent.height
            leftPadding: 8
            rightPadding: 8
            text: row.whereText
            color: row.quietColor
            font.pixelSize: Typography.body
            elide: Text.ElideMiddle
            verticalAlignment: Text.AlignVCenter
            HoverHandler {
                id: whereHover
            }
            ToolTip.visible: whereHover.hovered && truncated
            ToolTip.delay: 600
            ToolTip.text: row.folder
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: row.current && row.ListView.view.activeFocus
        color: AppPalette.clear
        border.width: 2
        border.color: AppPalette.focusRing
    }
}
