import QtQuick
import QtQuick.Layouts
import Spacehound

// Stands in for a page that is not built yet: the section's title where the page's header goes, and
// nothing else.
Item {
    id: placeholder

    property int section

    PageHeader {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.margins: 28
        anchors.topMargin: 8
        title: AppModel.window.sections[placeholder.section].title
    }
}
