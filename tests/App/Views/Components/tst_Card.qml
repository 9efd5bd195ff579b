import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

TestCase {
    id: test
    name: "Card"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Card {
        id: card
        width: 300
        padding: 14
        Text {
            text: "Hello"
        }
    }

    function test_padding_and_colours() {
        ViewTest.setAppearance("light")
        compare(card.implicitHeight, card.content[0].implicitHeight + 28)
        compare(AppPalette.cardBackground, "#ffffff")
        ViewTest.setAppearance("dark")
        compare(AppPalette.cardBackground, "#10172a")
    }
}
