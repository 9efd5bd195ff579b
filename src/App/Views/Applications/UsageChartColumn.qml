import QtQuick
import QtQuick.Layouts
import Spacehound

// One chart of the usage card under its title, 90 points high, read by accessibility as the series over
// time with its latest value.
ColumnLayout {
    id: column

    property string title
    property AppUsageModel usage
    property int series: UsageChart.Series.cpu
    property color color: AppPalette.accent
    readonly property alias chart: chart

    spacing: 4

    Text {
        text: column.title
        color: AppPalette.secondaryText
        font.pixelSize: Typography.caption
        font.weight: Font.DemiBold
    }
    UsageChart {
        id: chart
        usage: column.usage
        series: column.series
        color: column.color
        Layout.fillWidth: true
        Layout.preferredHeight: 90
        Accessible.role: Accessible.Chart
        Accessible.name: column.title + " over time"
        Accessible.description: accessibleValue
    }
}
