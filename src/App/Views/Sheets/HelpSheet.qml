import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The help sheet: in plain words, how Spacehound decides what is safe. One scrolling page of fixed
// sections, opened at `topic` (an WindowState.HelpTopic: the overview shows the top; the suggestions and full
// disk access scroll their section's heading to 24 points below the top). "Done" (or Return) closes it.
Item {
    id: help

    property int topic: WindowState.HelpTopic.overview
    // Where the scrolling content stands; tests read it.
    readonly property alias scroller: scroller

    signal done()

    implicitWidth: 660
    implicitHeight: 640
    focus: true
    Keys.onReturnPressed: help.done()
    Keys.onEnterPressed: help.done()

    // The content offset that puts `section`'s marker, 24 points above its heading, at the top.
    function offsetOf(section) {
        return Math.max(0, Math.min(content.y + section.y - 24, scroller.contentHeight - scroller.height))
    }

    // How far below the top of the visible area the section of `sectionTopic` starts.
    function sectionTop(sectionTopic) {
        const section = sectionTopic === WindowState.HelpTopic.suggestions ? suggestionsSection : accessSection
        return section.mapToItem(scroller, 0, 0).y
    }

    function scrollToTopic() {
        if (topic === WindowState.HelpTopic.suggestions)
            scroller.contentY = offsetOf(suggestionsSection)
        else if (topic === WindowState.HelpTopic.fullDiskAccess)
            scroller.contentY = offsetOf(accessSection)
    }

    // Scrolls to the topic when the sheet comes on screen, and again while its text is still being laid
    // out, until the person scrolls.
    property bool scrolledByPerson: false
    // Qt 6.4's linter takes Qt.callLater for a property.
    Component.onCompleted: Qt.callLater(scrollToTopic) // qmllint disable type
    Connections {
        target: scroller
        function onMovementStarted() { help.scrolledByPerson = true }
        function onContentHeightChanged() { if (!help.scrolledByPerson) Qt.callLater(help.scrollToTopic) } // qmllint disable type
        function onHeightChanged() { if (!help.scrolledByPerson) Qt.callLater(help.scrollToTopic) } // qmllint disable type
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            clip: true
            contentHeight: content.implicitHeight + 68
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Tab stops here; the arrows, Page Up, Page Down, Home and End scroll.
            activeFocusOnTab: true
            Keys.onPressed: (event) => event.accepted = helpKeys.scroll(event.key)
            KeyScroll {
                id: helpKeys
                flickable: scroller
            }

            ColumnLayout {
                id: content
                x: Math.round((scroller.width - width) / 2)
                y: 34
                width: Math.min(540, scroller.width - 80)
                spacing: 34

                ColumnLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    Text {
                        text: "How Spacehound decides what's safe"
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.largeTitle
                        font.weight: Font.Bold
                        font.letterSpacing: -0.4
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Layout.fillWidth: true
                    }
                    Text {
                        text: "Nothing is ever deleted. Spacehound moves only what you approve to the Trash, and every cleanup can be undone."
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.title3
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }

                HelpJourney {
                    Layout.fillWidth: true
                }

                ColumnLayout {
                    id: suggestionsSection
                    spacing: 14
                    Layout.fillWidth: true

                    HelpHeading { title: "What's checked for you" }
                    HelpParagraph {
                        text: "Suggestions come from rules. A rule only checks items for you when they're safe to lose and won't come straight back, so the space stays free."
                    }
                    ColumnLayout {
                        spacing: 12
                        Layout.fillWidth: true
                        Repeater {
                            model: [
                                { symbol: "checkmark.square.fill", accent: true, title: "Checked for you",
                                  detail: "The download caches of package managers such as npm, Yarn, pip, Cargo, Go and Gradle. Also caches no app has touched for a month, logs unchanged for a week, crash reports older than a month, and build folders in projects untouched for a month." },
                                { symbol: "square", accent: false, title: "Never checked for you",
                                  detail: "Caches apps use now, which they rebuild within days, and Maven's libraries, which can hold builds of your own. Old downloads and installers, large files you haven't opened in a year, and build folders in projects you've worked on lately. You decide each time." },
                                { symbol: "hand.raised", accent: false, title: "Shown, never staged",
                                  detail: "Docker's disk image and what's already in the Trash. They're listed so the numbers add up; manage them in Docker and the file manager." }
                            ]
                            RowLayout {
                                id: journeyStep
                                required property var modelData
                                spacing: 12
                                Layout.fillWidth: true
                                Accessible.role: Accessible.StaticText
                                Accessible.name: journeyStep.modelData.title + ". " + journeyStep.modelData.detail

                                SymbolIcon {
                                    symbol: journeyStep.modelData.symbol
                                    size: Typography.body
                                    color: journeyStep.modelData.accent ? AppPalette.accent : AppPalette.secondaryText
                                    Layout.preferredWidth: 20
                                    Layout.alignment: Qt.AlignTop
                                }
                                ColumnLayout {
                                    spacing: 2
                                    Layout.fillWidth: true
                                    Text {
                                        text: journeyStep.modelData.title
                                        color: AppPalette.primaryText
                                        font.pixelSize: Typography.headline
                                        font.weight: Font.DemiBold
                                        Layout.fillWidth: true
                                    }
                                    Text {
                                        text: journeyStep.modelData.detail
                                        color: AppPalette.secondaryText
                                        font.pixelSize: Typography.body
                                        wrapMode: Text.Wrap
                                        Layout.fillWidth: true
                                    }
                                }
                            }
                        }
                    }
                    NoteBox {
                        Layout.fillWidth: true

                        RowLayout {
                            spacing: 8
                            Layout.fillWidth: true
                            SymbolIcon {
                                symbol: "info.circle"
                                size: Typography.callout
                                color: AppPalette.warning
                                Layout.alignment: Qt.AlignTop
                            }
                            Text {
                                text: "Things you stage yourself from the Map, Find or Duplicates are only limited by the list below, so read the review list before you confirm."
                                color: AppPalette.primaryText
                                font.pixelSize: Typography.callout
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                    }
                }

                ColumnLayout {
                    spacing: 14
                    Layout.fillWidth: true

                    HelpHeading { title: "What Spacehound never moves" }
                    HelpParagraph {
                        text: "These are refused everywhere: in suggestions, when you stage something yourself, and again at the moment of cleanup."
                    }
                    GridLayout {
                        columns: 2
                        columnSpacing: 20
                        rowSpacing: 12
                        Layout.fillWidth: true
                        Repeater {
                            model: [
                                { symbol: "gearshape.2", text: "The system itself: /usr, /etc, /boot, /var/lib and its other folders" },
                                { symbol: "house", text: "Your home folder and folders like Documents, Downloads and .config. What's inside is judged item by item." },
                                { symbol: "key", text: "Keys, keyrings and saved sign-ins, like .ssh, .gnupg and your password store" },
                                { symbol: "app.badge", text: "Flatpak and Snap apps installed for everyone, which their own tools remove" },
                                { symbol: "internaldrive", text: "Disks, and the folders other disks are mounted on" },
                                { symbol: "lock", text: "Locked items: files marked immutable or append-only" },
                                { symbol: "gearshape", text: "Spacehound itself and its own records" },
                                { symbol: "trash", text: "Anything already in the Trash" },
                                { symbol: "hand.raised", text: "Folders you exclude in Settings" }
                            ]
                            RowLayout {
                                id: promise
                                required property var modelData
                                spacing: 10
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1 // two equal, flexible columns
                                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                                SymbolIcon {
                                    symbol: promise.modelData.symbol
                                    size: Typography.callout
                                    color: AppPalette.good
                                    Layout.preferredWidth: 20
                                    Layout.alignment: Qt.AlignTop
                                }
                                Text {
                                    text: promise.modelData.text
                                    color: AppPalette.primaryText
                                    font.pixelSize: Typography.callout
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: true
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    id: accessSection

                    readonly property bool granted: AppModel.access.hasFullDiskAccess
                    readonly property color tone: granted ? AppPalette.good : AppPalette.warning

                    spacing: 14
                    Layout.fillWidth: true

                    HelpHeading { title: "Full Disk Access" }
                    Rectangle {
                        radius: height / 2
                        color: AppPalette.tint(accessSection.tone, 0.12)
                        implicitWidth: badge.implicitWidth + 20
                        implicitHeight: badge.implicitHeight + 10
                        Row {
                            id: badge
                            anchors.centerIn: parent
                            spacing: 6
                            SymbolIcon {
                                symbol: accessSection.granted ? "checkmark.shield.fill" : "lock.shield"
                                size: Typography.callout
                                color: accessSection.tone
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                text: accessSection.granted ? "Full Disk Access is on" : "Full Disk Access is off"
                                color: accessSection.tone
                                font.pixelSize: Typography.callout
                                font.weight: Font.DemiBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    HelpParagraph {
                        text: "On this computer no such permission is needed: Spacehound can measure every folder your account can read. Folders only the administrator can read, such as parts of /var and /root, are left out, so some sizes come out smaller than they are. Rows it couldn't read show a lock; it never guesses."
                    }
                    HelpParagraph {
                        text: "Reading a folder only lets Spacehound measure it. Nothing moves without your review either way."
                        color: AppPalette.secondaryText
                    }
                }

                ColumnLayout {
                    spacing: 14
                    Layout.fillWidth: true

                    HelpHeading { title: "The Trash is your safety net" }
                    HelpParagraph {
                        text: "Spacehound never clears the Trash. Undo and Put Back work for as long as items are still there. If something new has taken an item's old place, the item comes back next to it, named “(restored)”. Once an item leaves the Trash, it can't be brought back."
                    }
                    HelpHeading {
                        title: "No account, no tracking"
                        Layout.topMargin: 14
                    }
                    HelpParagraph {
                        text: "Spacehound never uploads your files or reports what it finds. It goes online only to check for its own updates, and to compare app versions when you open the Updates tab in Applications."
                    }
                }
            }
        }

        Rectangle {
            color: AppPalette.cardStroke
            implicitHeight: 1
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.margins: 16
            Item { Layout.fillWidth: true }
            ProminentButtonStyle {
                text: "Done"
                onClicked: help.done()
            }
        }
    }
}
