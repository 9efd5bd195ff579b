import QtQuick
import QtQuick.Layouts
import Spacehound

// The disk at a glance: how much is used, what the figures cannot say by themselves, a bar of the groups
// over the free space, and its legend; the legend entry under the pointer brings its piece forward.
Card {
    id: card

    required property BreakdownPresenter presenter

    padding: 22

    ColumnLayout {
        spacing: 4
        Layout.fillWidth: true

        Text {
            objectName: "headline"
            text: card.presenter.headline
            color: AppPalette.primaryText
            font.pixelSize: Typography.largeTitle
            font.weight: Font.Bold
            font.letterSpacing: -0.4
            Layout.fillWidth: true
        }
        Text {
            objectName: "footnote"
            text: card.presenter.footnote
            color: AppPalette.secondaryText
            font.pixelSize: Typography.callout
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    DiskBar {
        id: bar
        objectName: "bar"
        segments: card.presenter.barSegments
        capacity: card.presenter.capacity
        used: card.presenter.used
        highlighted: card.presenter.highlighted
        Accessible.ignored: true
        Layout.fillWidth: true
        Layout.preferredHeight: 22
        Layout.topMargin: 16
    }

    GridLayout {
        columns: 3
        rowSpacing: 8
        columnSpacing: 8
        Layout.fillWidth: true
        Layout.topMargin: 16

        // The linter cannot follow this file's ids into the delegate (the card's presenter).
        // qmllint disable unqualified
        Repeater {
            model: card.presenter.legend

            LegendEntry {
                required property string key
                required property string label
                required property string amount
                required property color fill
                required property bool light

                objectName: "legend-" + key
                text: label
                amountText: amount
                swatch: fill
                outlined: light
                round: false
                isHighlighted: card.presenter.highlighted === key
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 1
                onHoveredChanged: hovered ? card.presenter.enterLegendEntry(key) : card.presenter.leaveLegendEntry(key)
            }
        }
        // qmllint enable unqualified
    }
}
