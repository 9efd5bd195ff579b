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

    Repeater {
        model: card.presenter.recent

        RowLayout {
            id: cleanup

            required property string title
            required property string dateText
            required property string sizeText
            required property bool restored

            Layout.fillWidth: true
            Layout.topMargin: 10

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
