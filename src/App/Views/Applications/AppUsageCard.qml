import QtQuick
import QtQuick.Layouts
import Spacehound

// The detail's card while the application runs: its latest processor and memory reading and, from the
// second reading on, both as charts over the time the page has been open.
Card {
    id: card

    required property AppDetailPresenter detail
    required property AppUsageModel usage
    // For tests.
    readonly property alias cpuChart: cpuChart
    readonly property alias memoryChart: memoryChart

    padding: 14

    ColumnLayout {
        spacing: 12
        Layout.fillWidth: true

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Text {
                text: card.detail.usageHeading
                color: AppPalette.primaryText
                font.pixelSize: Typography.headline
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
            }
            Text {
                objectName: "latestReading"
                visible: text.length > 0
                text: card.detail.latestReading
                color: AppPalette.secondaryText
                font.family: Typography.tabularFamily
                font.pixelSize: Typography.callout
                Layout.alignment: Qt.AlignBaseline
            }
        }

        RowLayout {
            visible: card.detail.hasCharts
            spacing: 16
            Layout.fillWidth: true

            UsageChartColumn {
                id: cpuChart
                title: "CPU"
                usage: card.usage
                series: UsageChart.Series.cpu
                color: AppPalette.accent
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
            UsageChartColumn {
                id: memoryChart
                title: "Memory"
                usage: card.usage
                series: UsageChart.Series.memory
                color: AppPalette.limeLine
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
        }

        RowLayout {
            objectName: "measuring"
            visible: !card.detail.hasCharts
            spacing: 8
            Spinner {
                running: parent.visible
            }
            Text {
                text: "Measuring…"
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
            }
        }

        Text {
            text: "Measured once a second while this page is open."
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
