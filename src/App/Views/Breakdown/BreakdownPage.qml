import QtQuick
import Spacehound

// The breakdown page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.breakdown
}
