import QtQuick
import Spacehound

// The compress page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.compress
}
