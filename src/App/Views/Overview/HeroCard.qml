import QtQuick
import QtQuick.Layouts
import Spacehound

// The overview's hero card: the volume as a large ring (what the suggestions could free per category,
// kept, purgeable and free) with the reclaimable amount in its middle, and beside it the headline, the
// legend and the two ways on.
Card {
    id: hero

    required property OverviewPresenter presenter

    padding: 24

    DiskBreakdownModel {
        id: breakdown
        volume: hero.presenter.volume
        categoryBytes: hero.presenter.categoryBytes
    }

    RowLayout {
        spacing: 36
        Layout.fillWidth: true

        DiskUsageRing {
            id: ring
            objectName: "ring"
            slices: breakdown.slices
            thickness: 30
            gap: 0.004
            highlighted: hero.presenter.highlighted
            bracketed: ["developer", "caches", "logs", "oldDownloads", "duplicates", "appLeftovers",
                "iosBackups", "mailAttachments", "trash", "userSelected"]
            bracketWidth: 12
            bracketGap: 4
            Layout.preferredWidth: 250
            Layout.preferredHeight: 250
            Layout.alignment: Qt.AlignVCenter

            ColumnLayout {
                anchors.centerIn: parent
                spacing: 2

                CountUpBytes {
                    objectName: "reclaimable"
                    bytes: hero.presenter.reclaimable
                    valueFont: Qt.font({ pixelSize: Typography.ringFigure, weight: Font.Bold })
                    unitFont: Qt.font({ pixelSize: Typography.title2, weight: Font.DemiBold })
                    Layout.alignment: Qt.AlignHCenter
                }
                Text {
                    objectName: "centerCaption"
                    text: hero.presenter.centerCaption
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.callout
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }

        ColumnLayout {
            spacing: 14
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter

            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true

                Text {
                    objectName: "headline"
                    text: hero.presenter.headline
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.title
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    text: "Grey is what you keep. Color is what Spacehound can safely move to the Trash, after you review it."
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.callout
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            OverviewLegend {
                presenter: hero.presenter
                Layout.fillWidth: true
            }

            RowLayout {
                spacing: 10
                Layout.topMargin: 4

                ProminentButtonStyle {
                    objectName: "seeSuggestions"
                    text: "See suggestions"
                    symbol: "sparkles"
                    enabled: hero.presenter.canSeeSuggestions
                    onClicked: hero.presenter.showSuggestions()
                }
                BorderedButtonStyle {
                    objectName: "openMap"
                    text: "Open the map"
                    topPadding: 7
                    bottomPadding: 7
                    onClicked: hero.presenter.openMap()
                }
            }
        }
    }
}
