import QtQuick
import QtQuick.Layouts
import Spacehound

// How much of the space past cleanups freed stayed free: the totals and one row per rule measured again,
// or, before the first measurement, how much is waiting for it.
Card {
    id: card

    property HistoryPresenter presenter

    padding: 18

    ColumnLayout {
        spacing: 14
        Layout.fillWidth: true

        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Text {
                text: "Space that lasts"
                color: AppPalette.primaryText
                font.pixelSize: Typography.headline
                font.weight: Font.DemiBold
            }
            Text {
                text: "Spacehound looks at each place you cleaned up again after a day, a week and a month. Caches usually come back; old files don't."
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        RowLayout {
            objectName: "lastingTotals"
            visible: card.presenter.lastingMeasured
            spacing: 28
            LastingFigure {
                objectName: "freedFigure"
                title: "Freed"
                value: card.presenter.freedText
            }
            LastingFigure {
                objectName: "cameBackFigure"
                title: "Came back"
                value: card.presenter.cameBackText
            }
            LastingFigure {
                objectName: "stayedFigure"
                title: "Stayed free"
                value: card.presenter.stayedText
                titleColor: AppPalette.good
            }
        }

        ColumnLayout {
            visible: card.presenter.lastingMeasured
            spacing: 10
            Layout.fillWidth: true
            Repeater {
                objectName: "lastingRows"
                model: card.presenter.lastingRows
                LastingRow {}
            }
        }

        Text {
            objectName: "waitingLine"
            visible: card.presenter.lastingMeasured && text.length > 0
            text: card.presenter.waitingText
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        ButtonLabel {
            objectName: "firstCheck"
            visible: !card.presenter.lastingMeasured
            symbol: "clock"
            symbolSize: Typography.callout
            text: card.presenter.firstCheckText
            font.pixelSize: Typography.callout
            color: AppPalette.secondaryText
            Layout.fillWidth: true
        }
    }
}
