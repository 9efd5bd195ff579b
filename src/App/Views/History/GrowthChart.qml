import QtQuick
import QtQuick.Layouts
import QtCharts
import Spacehound

// How the scanned folder's total size went over the snapshots of it: a line through one point per
// snapshot, dates across, decimal gigabytes up from 0.
Card {
    id: card

    property HistoryPresenter presenter
    readonly property var growth: card.presenter.growth

    padding: 14

    ColumnLayout {
        spacing: 8
        Layout.fillWidth: true

        Text {
            objectName: "growthTitle"
            text: card.presenter.growthTitle
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.fillWidth: true
        }

        ChartView {
            id: chart
            objectName: "growthView"
            legend.visible: false
            backgroundColor: AppPalette.clear
            plotAreaColor: AppPalette.clear
            antialiasing: true
            margins { left: 0; right: 0; top: 4; bottom: 0 }
            Layout.fillWidth: true
            Layout.preferredHeight: 160
            Layout.leftMargin: -8
            Layout.rightMargin: -8

            DateTimeAxis {
                id: dates
                min: card.growth.firstDate
                max: card.growth.lastDate
                format: card.growth.dateFormat
                tickCount: 5
                labelsColor: AppPalette.chartText
                labelsFont.pixelSize: Typography.caption
                labelsFont.family: Typography.family
                gridLineColor: AppPalette.cardStroke
                color: AppPalette.cardStroke
            }
            // The chart module's other name for ValueAxis: its type description gives both names one
            // type, so only this one reaches the linter with its properties.
            ValuesAxis {
                id: sizes
                min: 0
                max: card.growth.top
                titleText: "GB"
                // A brush, which the linter has no type for.
                titleBrush: AppPalette.chartText // qmllint disable type
                titleFont.pixelSize: Typography.caption
                titleFont.family: Typography.family
                labelFormat: "%.3g"
                labelsColor: AppPalette.chartText
                labelsFont.pixelSize: Typography.caption
                labelsFont.family: Typography.family
                gridLineColor: AppPalette.cardStroke
                color: AppPalette.cardStroke
            }
            LineSeries {
                id: line
                axisX: dates
                axisY: sizes
                color: AppPalette.accent
                width: 2
            }
            ScatterSeries {
                id: points
                axisX: dates
                axisY: sizes
                color: AppPalette.accent
                borderColor: AppPalette.accent
                markerSize: 7
            }
            VXYModelMapper {
                model: card.growth
                series: line
                xColumn: 0
                yColumn: 1
            }
            VXYModelMapper {
                model: card.growth
                series: points
                xColumn: 0
                yColumn: 1
            }
        }
    }
}
