import QtQuick
import QtQuick.Layouts
import Spacehound

// At the foot of the breakdown: how much of the disk the groups above do not account for, and the usual
// reasons, one row each.
ColumnLayout {
    id: unseen

    required property BreakdownPresenter presenter

    objectName: "unseenCard"
    spacing: 8

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true

            Text {
                text: "What Spacehound can't see"
                color: AppPalette.primaryText
                font.pixelSize: Typography.title3
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                text: "The disk holds more than the folders above add up to. This is what usually makes up the rest."
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Text {
            objectName: "unaccounted"
            text: unseen.presenter.unaccountedText
            color: AppPalette.primaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.title2
            font.weight: Font.DemiBold
            Layout.alignment: Qt.AlignTop
        }
    }

    Card {
        id: reasonCard
        padding: 18
        Layout.fillWidth: true

        // The linter cannot follow this file's ids into the delegate (the card's presenter).
        // The rows come and go with the model, so they stand in a positioner: a layout holds on to a removed row
        // until its own next polish, and a resize of the card that comes first would reach the deleted row.
        // qmllint disable unqualified
        Column {
            id: reasonColumn
            spacing: 14
            Layout.fillWidth: true

            Repeater {
                model: unseen.presenter.unseenRows

                RowLayout {
                    id: reason

                    required property int index
                    required property string key
                    required property string symbol
                    required property string text
                    required property bool warns
                    required property bool freesOnItsOwn

                    objectName: "unseen-" + key
                    spacing: 12
                    // The card's inner width, not the column's: the column has a width only once the card's
                    // layout runs with the column at some height, and the column has a height only once its
                    // rows have a width (a positioner leaves out a row of no width). A layout that is 0 high
                    // does not lay out again when only its width changes, so a card made before it had its
                    // width would leave every row at the top, of no width, for good.
                    width: reasonCard.width - 2 * reasonCard.padding
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text

                    SymbolIcon {
                        symbol: reason.symbol
                        size: Typography.callout
                        color: reason.warns ? AppPalette.warning : AppPalette.secondaryText
                        Layout.preferredWidth: 20
                        Layout.alignment: Qt.AlignTop
                    }
                    ColumnLayout {
                        spacing: reason.warns ? 6 : 4
                        Layout.fillWidth: true

                        Text {
                            text: reason.text
                            color: AppPalette.primaryText
                            font.pixelSize: Typography.callout
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        ButtonLabel {
                            visible: reason.freesOnItsOwn
                            symbol: "arrow.triangle.2.circlepath"
                            text: "Frees on its own"
                            color: AppPalette.good
                            font: Qt.font({ pixelSize: Typography.caption, weight: Font.Medium })
                            symbolSize: Typography.caption
                        }
                        BorderedButtonStyle {
                            visible: reason.warns
                            text: "Open Settings\u2026"
                            onClicked: unseen.presenter.openAccessSettings()
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
