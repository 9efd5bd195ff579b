import QtQuick
import Spacehound

// The map page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.map
}
