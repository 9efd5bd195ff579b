import QtQuick
import Spacehound

// The find page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.find
}
