import QtQuick
import QtQuick.Layouts
import Spacehound

// The find page's two pop-ups beside the search field: the smallest size and the time of the last change
// that the results must have. They keep their size whatever the page's width.
RowLayout {
    id: filters

    required property FindPresenter presenter

    spacing: 8

    PopUpPicker {
        id: sizePicker
        objectName: "sizePicker"
        model: filters.presenter.sizeOptions
        currentIndex: filters.presenter.sizeIndex
        Accessible.name: "Size"
        onActivated: (index) => {
            filters.presenter.sizeIndex = index
            currentIndex = Qt.binding(() => filters.presenter.sizeIndex)
        }
    }
    PopUpPicker {
        id: datePicker
        objectName: "datePicker"
        model: filters.presenter.dateOptions
        currentIndex: filters.presenter.dateIndex
        Accessible.name: "Date"
        onActivated: (index) => {
            filters.presenter.dateIndex = index
            currentIndex = Qt.binding(() => filters.presenter.dateIndex)
        }
    }
}
