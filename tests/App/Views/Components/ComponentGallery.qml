import QtQuick
import QtQuick.Layouts
import Spacehound

// The shared components over real data on one page: the component tests check them here, and the
// view-gallery program draws this page in light and dark for people to look at.
Rectangle {
    id: page

    // A folder on this machine (for a folder icon), and the home whose pip cache the field guide card names.
    required property string homeFolder
    // The model behind the tabs, and whether it takes what the user picks.
    property int pickedTab: 0
    property bool acceptsPicks: true
    readonly property string longName: "A".repeat(400) + "\u00e9\ufffd" + "B".repeat(598)
    // Both file icons have loaded (or failed to), so a picture shows what they will show.
    readonly property bool iconsLoaded: [folderIcon.status, fileIcon.status].every(
        status => status === Image.Ready || status === Image.Error)

    readonly property alias gallery: gallery
    readonly property alias counting: counting
    readonly property alias sizeBar: sizeBar
    readonly property alias emptyBar: emptyBar
    readonly property alias longTile: longTile
    readonly property alias folderIcon: folderIcon
    readonly property alias fileIcon: fileIcon
    readonly property alias badge: badge
    readonly property alias tabs: tabs
    readonly property alias flow: flow
    readonly property alias guideCard: guideCard
    readonly property alias longHeader: longHeader

    width: 760
    height: gallery.implicitHeight + 40
    color: AppPalette.pageBackground

    GridLayout {
        id: gallery
        x: 20
        y: 20
        width: 720
        columns: 2
        columnSpacing: 20
        rowSpacing: 16

        PageHeader {
            id: header
            title: "Overview"
            subtitle: "What fills your disk, and what you can safely clean up."
            Layout.columnSpan: 2
            Layout.fillWidth: true
            ProminentButtonStyle {
                text: "Scan Home Folder"
            }
        }
        Card {
            id: card
            padding: 16
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Text {
                text: "Reclaimable"
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                font.weight: Font.DemiBold
            }
            CountingBytes {
                id: counting
                bytes: 1499.5
                Layout.topMargin: 4
            }
            SizeBar {
                id: sizeBar
                fraction: 0.5
                color: AppPalette.categoryFills["caches"]
                barHeight: 6
                Layout.fillWidth: true
                Layout.topMargin: 10
            }
            SizeBar {
                id: emptyBar
                fraction: -1
                barHeight: 6
                Layout.fillWidth: true
                Layout.topMargin: 6
            }
        }
        StatTile {
            id: tile
            title: "Free space"
            symbol: "internaldrive"
            value: "1,234.5 GB"
            detail: "of 2 TB on Disk"
            tint: AppPalette.accent
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
        }
        StatTile {
            id: longTile
            title: "Largest folder"
            symbol: "folder"
            value: "Quite a long figure that cannot fit"
            Layout.fillWidth: true
        }
        Card {
            padding: 14
            Layout.columnSpan: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 10
                Repeater {
                    model: ["caches", "logs", "developer", "oldDownloads", "duplicates", "appLeftovers",
                        "iosBackups", "mailAttachments", "trash", "userSelected"]
                    CategoryIcon {
                        required property string modelData
                        category: modelData
                        size: 26
                    }
                }
            }
        }
        Card {
            padding: 14
            Layout.columnSpan: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 10
                CategoryDot {
                    size: 10
                    color: AppPalette.categoryFills["duplicates"]
                }
                CategoryIcon {
                    id: replacedIcon
                    category: "caches"
                    symbol: "sparkles"
                    size: 26
                }
                FileIcon {
                    id: folderIcon
                    path: page.homeFolder
                    size: 22
                }
                FileIcon {
                    id: fileIcon
                    path: "/nonexistent/report.pdf"
                    size: 22
                }
                StagedBadge {
                    id: badge
                    text: "2.3 GB"
                }
                StagedButtonStyle {
                    id: stagedButton
                    text: "2.3 GB staged"
                    symbol: "tray.full"
                }
            }
        }
        SegmentedTabs {
            id: tabs
            currentIndex: page.pickedTab
            onActivated: (index) => { if (page.acceptsPicks) page.pickedTab = index }
            tabs: ListModel {
                ListElement { title: "Cleanups"; symbol: "clock.arrow.circlepath" }
                ListElement { title: "Snapshots"; symbol: "" }
            }
        }
        FlowLayout {
            id: flow
            spacing: 8
            rowSpacing: 6
            Layout.fillWidth: true
            Repeater {
                model: ["Caches", "Developer files", "Old downloads & files", "Duplicates", "Mail attachments"]
                StagedBadge {
                    required property string modelData
                    text: modelData
                }
            }
        }
        FieldGuideCard {
            id: guideCard
            match: ViewText.fieldGuideCard(page.homeFolder + "/.cache/pip/http/wheels")
            Layout.fillWidth: true
        }
        EmptyState {
            id: empty
            symbol: "camera.metering.matrix"
            title: "No snapshots"
            message: "Save one now and another later to see which folders grew in between."
            Layout.columnSpan: 2
            Layout.fillWidth: true
            ProminentButtonStyle {
                text: "Save Snapshot"
            }
        }
        PageHeader {
            id: longHeader
            title: page.longName
            Layout.columnSpan: 2
            Layout.fillWidth: true
        }
    }
}
