import QtQuick
import QtQuick.Layouts
import Spacehound

// The four latest cleanups, with the way to the whole history.
Card {
    id: card

    required property OverviewPresenter presenter

    padding: 18

    RowLayout {
        Layout.fillWidth: true

        Text {
            text: "Recent cleanups"
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
            Layout.fillWidth: true
        }
        LinkButton {
            objectName: "history"
            text: "History"
            onClicked: card.presenter.showHistory()
        }
    }

    // The rows come and go with the model, so they stand in a positioner: a layout holds on to a removed row
    // until its own next polish, and a resize of the card that comes first would reach the deleted row.
    // The linter cannot follow this file's ids into the delegate (the column's width).
    // qmllint disable unqualified
    Column {
        id: rows
        topPadding: recentRows.count > 0 ? 10 : 0
        spacing: 10
        Layout.fillWidth: true

        Repeater {
            id: recentRows
            model: card.presenter.recent

            RowLayout {
                id: cleanup

                required property string title
                required property string dateText
                required property string sizeText
                required property bool restored

                width: rows.width

                SymbolIcon {
                    symbol: cleanup.restored ? "arrow.uturn.backward.circle" : "checkmark.circle.fill"
                    size: Typography.body
                    color: cleanup.restored ? AppPalette.secondaryText : AppPalette.good
                }
                ColumnLayout {
                    spacing: 1
                    Layout.fillWidth: true

                    Text {
                        text: cleanup.title
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.callout
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                    Text {
                        text: cleanup.dateText
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                    }
                }
                Text {
                    text: cleanup.sizeText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                }
            }
        }
    }
    // qmllint enable unqualified

    Text {
        objectName: "recentEmpty"
        visible: card.presenter.recent.count === 0
        text: "Everything you clean up appears here, with Undo."
        color: AppPalette.secondaryText
        font.pixelSize: Typography.callout
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.topMargin: 10
    }
}
