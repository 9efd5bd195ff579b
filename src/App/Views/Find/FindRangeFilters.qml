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
        selectedIndex: filters.presenter.sizeIndex
        Accessible.name: "Size"
        onChosen: index => filters.presenter.sizeIndex = index
    }
    PopUpPicker {
        id: datePicker
        objectName: "datePicker"
        model: filters.presenter.dateOptions
        selectedIndex: filters.presenter.dateIndex
        Accessible.name: "Date"
        onChosen: index => filters.presenter.dateIndex = index
    }
}
