import QtQuick
import Spacehound

// The duplicates page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.duplicates
}
