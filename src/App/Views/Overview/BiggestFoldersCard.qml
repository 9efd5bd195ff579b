import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The largest items at the top of the last scan, as they are now (what went to the Trash left out), each
// leading to the map; while there is no tree, why not.
Card {
    id: card

    required property OverviewPresenter presenter

    padding: 18

    Text {
        objectName: "biggestTitle"
        text: card.presenter.biggestTitle
        color: AppPalette.primaryText
        font.pixelSize: Typography.headline
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        Layout.fillWidth: true
    }

    // The linter cannot follow this file's ids into the delegate (the card's presenter).
    // qmllint disable unqualified
    // The rows come and go with the model, so they stand in a positioner: a layout holds on to a removed row
    // until its own next polish, and a resize of the card that comes first would reach the deleted row.
    Column {
        id: rows
        topPadding: biggestRows.count > 0 ? 10 : 0
        spacing: 10
        Layout.fillWidth: true

        Repeater {
            id: biggestRows
            model: card.presenter.hasTree ? card.presenter.biggest : null

            ColumnLayout {
                id: item

                required property string name
                required property var path
                required property string sizeText
                required property double fraction

                spacing: 10
                width: rows.width

                AbstractButton {
                    id: rowButton
                    objectName: "biggest-" + item.name
                    hoverEnabled: true
                    focusPolicy: Qt.TabFocus
                    padding: 0
                    Layout.fillWidth: true
                    Accessible.name: item.name + ", " + item.sizeText
                    onClicked: card.presenter.showMap()

                    background: FocusRing {
                        visible: rowButton.visualFocus
                    }
                    contentItem: RowLayout {
                        spacing: 10

                        FileIcon {
                            path: item.path
                            size: 18
                        }
                        Text {
                            text: item.name
                            color: AppPalette.primaryText
                            font.pixelSize: Typography.body
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Layout.fillWidth: true
                        }
                        Text {
                            text: item.sizeText
                            color: AppPalette.secondaryText
                            font.family: Typography.tabularFamily
                            font.pixelSize: Typography.body
                        }
                    }
                }
                SizeBar {
                    fraction: item.fraction
                    color: AppPalette.kept
                    barHeight: 4
                    Layout.fillWidth: true
                }
            }
        }
    }
    // qmllint enable unqualified

    Text {
        objectName: "biggestEmpty"
        visible: !card.presenter.hasTree
        text: card.presenter.biggestEmptyText
        color: AppPalette.secondaryText
        font.pixelSize: Typography.callout
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.topMargin: 10
    }
}
