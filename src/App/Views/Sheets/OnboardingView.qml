import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The welcome shown before the first scan: the welcome, the promise and the access state, page by page,
// ending with the button that starts the first scan. Only that button closes it (Escape does not).
// 620 × 520 points. Return presses the button that has the keyboard focus, as Space does, and otherwise
// the primary one: it never goes on from "Back".
Item {
    id: sheet

    readonly property OnboardingFlow flow: OnboardingFlow {
        app: AppModel
    }

    implicitWidth: 620
    implicitHeight: 520
    focus: true
    Keys.onReturnPressed: sheet.flow.proceed()
    Keys.onEnterPressed: sheet.flow.proceed()

    // "Back" pressed from the keyboard on the promise page leaves for the welcome, where it is gone: the
    // keyboard moves on to the primary button rather than out of the sheet.
    function goBack() {
        const fromKeyboard = backButton.activeFocus
        sheet.flow.back()
        if (fromKeyboard && !sheet.flow.canGoBack)
            primaryButton.forceActiveFocus(Qt.TabFocusReason)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: pageArea
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The page slides in from the trailing edge as it fades in; with reduced motion it only fades.
            Item {
                id: slide
                objectName: "onboardingPage"
                width: pageArea.width
                height: pageArea.height

                Loader {
                    anchors.centerIn: parent
                    width: parent.width - 2 * (sheet.flow.page === 1 ? 56 : 40)
                    sourceComponent: [welcome, promise, access][sheet.flow.page]
                    onLoaded: enter.restart()
                }
            }
            ParallelAnimation {
                id: enter
                NumberAnimation {
                    target: slide
                    property: "x"
                    from: AppPalette.reduceMotion ? 0 : 60
                    to: 0
                    duration: 380
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: slide
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 300
                }
            }
        }
        RowLayout {
            spacing: 8
            Layout.margins: 22
            Layout.fillWidth: true

            OnboardingDots {
                page: sheet.flow.page
                label: sheet.flow.dotsLabel
            }
            Item { Layout.fillWidth: true }
            BorderedButtonStyle {
                id: backButton
                objectName: "backButton"
                visible: sheet.flow.canGoBack
                text: "Back"
                focusPolicy: Qt.TabFocus
                onClicked: sheet.goBack()
            }
            ProminentButtonStyle {
                id: primaryButton
                objectName: "primaryButton"
                text: sheet.flow.primaryTitle
                focusPolicy: Qt.TabFocus
                onClicked: sheet.flow.proceed()
            }
        }
    }

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Component {
        id: welcome
        WelcomePage {}
    }
    Component {
        id: promise
        PromisePage {}
    }
    Component {
        id: access
        AccessPage {
            flow: sheet.flow
        }
    }
}
