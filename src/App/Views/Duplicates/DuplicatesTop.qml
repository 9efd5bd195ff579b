import QtQuick
import QtQuick.Layouts
import Spacehound

// The top of the duplicates page, above the group cards: the header with the strategy menu and the one
// search button of the moment, then what the content area shows (an invitation to scan or to search, the
// search's progress, the summary tiles, no duplicates found, or why the search failed).
ColumnLayout {
    id: top

    required property DuplicatesPresenter presenter
    readonly property int content: presenter.content
    readonly property string category: "duplicates"

    spacing: 16

    PageHeader {
        title: "Duplicates"
        subtitle: "Identical files, compared byte for byte. Spacehound always keeps at least one copy of every file."
        Layout.fillWidth: true

        StrategyMenu {
            objectName: "strategyButton"
            presenter: top.presenter
        }
        BorderedButtonStyle {
            objectName: "stopButton"
            visible: top.presenter.headerAction === DuplicatesPresenter.HeaderAction.stop
            text: "Stop"
            onClicked: top.presenter.stop()
        }
        BorderedButtonStyle {
            objectName: "lookAgainButton"
            visible: top.presenter.headerAction === DuplicatesPresenter.HeaderAction.lookAgain
            text: "Look Again"
            symbol: "arrow.clockwise"
            onClicked: top.presenter.findDuplicates()
        }
        ProminentButtonStyle {
            objectName: "findButton"
            visible: top.presenter.headerAction === DuplicatesPresenter.HeaderAction.findDuplicates
            text: "Find Duplicates"
            symbol: "magnifyingglass"
            enabled: top.presenter.canFind
            onClicked: top.presenter.findDuplicates()
        }
    }

    EmptyState {
        objectName: "scanFirst"
        visible: top.content === DuplicatesPresenter.Content.scanFirst
        symbol: "square.on.square"
        title: "Scan first"
        message: "Spacehound looks for duplicates among the files it measured. Scan your home folder, then come back."
        Layout.fillWidth: true
        Layout.preferredHeight: 360

        ProminentButtonStyle {
            objectName: "scanHomeButton"
            text: "Scan Home Folder"
            onClicked: top.presenter.scanHome()
        }
    }

    EmptyState {
        objectName: "idleState"
        visible: top.content === DuplicatesPresenter.Content.idle
        symbol: "square.on.square"
        title: "Find identical files"
        message: top.presenter.idleMessage
        Layout.fillWidth: true
        Layout.preferredHeight: 360

        ProminentButtonStyle {
            objectName: "idleFindButton"
            text: "Find Duplicates"
            onClicked: top.presenter.findDuplicates()
        }
    }

    DuplicatesProgressCard {
        objectName: "progressCard"
        visible: top.content === DuplicatesPresenter.Content.running
        presenter: top.presenter
        Layout.fillWidth: true
    }

    RowLayout {
        objectName: "summary"
        visible: top.content === DuplicatesPresenter.Content.groups
        spacing: 12
        Layout.fillWidth: true

        StatTile {
            objectName: "groupsTile"
            title: "Groups"
            value: top.presenter.groupCountText
            detail: "sets of identical files"
            symbol: "square.on.square"
            tint: AppPalette.categoryTexts[top.category]
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
        StatTile {
            objectName: "extraTile"
            title: "Extra copies"
            value: top.presenter.reclaimableText
            detail: "if one of each is kept"
            symbol: "doc.on.doc"
            tint: AppPalette.secondaryText
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
        StatTile {
            objectName: "selectedTile"
            title: "Selected"
            value: top.presenter.selectedBytesText
            detail: top.presenter.selectedDetail
            symbol: "checkmark.square"
            tint: AppPalette.accent
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
    }

    EmptyState {
        objectName: "noDuplicates"
        visible: top.content === DuplicatesPresenter.Content.noDuplicates
        symbol: "checkmark.circle"
        title: "No duplicates"
        message: "Every file Spacehound compared is unique."
        Layout.fillWidth: true
        Layout.preferredHeight: 300
    }

    Text {
        objectName: "leftOutNote"
        visible: text !== "" && (top.content === DuplicatesPresenter.Content.groups
                                 || top.content === DuplicatesPresenter.Content.noDuplicates)
        text: top.presenter.leftOutNote
        color: AppPalette.secondaryText
        font.pixelSize: Typography.callout
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    EmptyState {
        objectName: "failedState"
        visible: top.content === DuplicatesPresenter.Content.failed
        symbol: "exclamationmark.triangle"
        title: "Couldn't finish"
        message: top.presenter.failureMessage
        Layout.fillWidth: true
        Layout.preferredHeight: 300
    }
}
