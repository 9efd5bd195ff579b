import QtQuick
import QtQuick.Layouts
import Spacehound

// A running scan, live: the files, folders and bytes counted so far with the average speed, the folder
// being read, and the largest items at the top as far as they are measured.
Card {
    id: card

    required property OverviewPresenter presenter

    // One figure: its title over its value.
    component ProgressFigure: ColumnLayout {
        id: figure

        property string title
        property string value

        spacing: 2

        Text {
            text: figure.title
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
        }
        Text {
            text: figure.value
            color: AppPalette.primaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.title2
            font.weight: Font.DemiBold
        }
    }

    padding: 18
    Accessible.role: Accessible.StaticText
    Accessible.name: presenter.progressAccessibleName

    RowLayout {
        spacing: 8
        Layout.fillWidth: true

        Spinner {
            running: card.visible
        }
        Text {
            objectName: "progressTitle"
            text: card.presenter.progressTitle
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        BorderedButtonStyle {
            objectName: "stopScan"
            text: "Stop"
            onClicked: card.presenter.stopScan()
        }
    }

    RowLayout {
        spacing: 24
        Layout.topMargin: 12

        ProgressFigure {
            title: "Files"
            value: card.presenter.progressFiles
        }
        ProgressFigure {
            title: "Folders"
            value: card.presenter.progressFolders
        }
        ProgressFigure {
            title: "Counted"
            value: card.presenter.progressCounted
        }
        ProgressFigure {
            title: "Speed"
            value: card.presenter.progressSpeed
        }
    }

    Text {
        text: card.presenter.progressPath
        color: AppPalette.secondaryText
        font.family: "monospace"
        font.pixelSize: Typography.caption
        elide: Text.ElideMiddle
        maximumLineCount: 1
        Layout.fillWidth: true
        Layout.topMargin: 12
    }

    // The rows come and go with each scan, so they stand in a positioner: a layout holds on to a removed
    // row until its own next polish, and a resize of the card that comes first would reach the deleted row.
    Column {
        visible: card.presenter.progressItems.count > 0
        spacing: 6
        Layout.topMargin: 12
        Layout.alignment: Qt.AlignHCenter

        Repeater {
            model: card.presenter.progressItems

            RowLayout {
                id: item

                required property string name
                required property bool isDirectory
                required property string sizeText
                required property double fraction

                spacing: 10

                SymbolIcon {
                    symbol: item.isDirectory ? "folder.fill" : "doc.fill"
                    size: Typography.callout
                    color: AppPalette.secondaryText
                    Layout.preferredWidth: 16
                }
                Text {
                    text: item.name
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.callout
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.preferredWidth: 180
                }
                SizeBar {
                    fraction: item.fraction
                    color: AppPalette.tint(AppPalette.accent, 0.7)
                    barHeight: 6
                }
                Text {
                    text: item.sizeText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: 80
                }
            }
        }
    }
}
