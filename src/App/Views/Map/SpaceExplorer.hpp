#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/ViewCore/FieldGuideNotes.hpp"
#include "App/ViewCore/MapFocus.hpp"
#include "App/ViewCore/NodeColoring.hpp"
#include "App/Views/Charts/MapChartItem.hpp"
#include "App/Views/Lists/TabList.hpp"

namespace spacehound {

// A crumb of the map's path bar: a folder from the root down to the centre, its name for display, and
// whether it is the centre (the last).
struct MapCrumb {
    Q_GADGET
    QML_VALUE_TYPE(mapCrumb)
    Q_PROPERTY(int node MEMBER node CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool isLast MEMBER isLast CONSTANT)

public:
    int node = 0;
    QString name;
    bool isLast = false;

    friend bool operator==(const MapCrumb&, const MapCrumb&) = default;
};

// The state the map page's parts share, for the tree of the last scan: the centre folder, the selected
// and the hovered node (MapFocus), the colouring by reclaim category, the chart form and whether the
// inspector shows (both kept in the app model's settings). It follows the models: a new tree starts it afresh
// at the root, a new analysis or a change of the cleanup tray recolours it, and items that went to the Trash
// move the centre out of them. The charts, the path bar, the children list and the inspector read it, and
// every click, hover and menu choice of the page comes back to one of its actions. Made by the page with
// the app model; main thread only.
class SpaceExplorer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(bool hasTree READ hasTree NOTIFY treeChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY scanningChanged)
    Q_PROPERTY(int center READ center NOTIFY centerChanged)
    // A node number, or null for none.
    Q_PROPERTY(QVariant selected READ selected WRITE setSelected NOTIFY focusChanged)
    Q_PROPERTY(QVariant hovered READ hovered WRITE setHovered NOTIFY focusChanged)
    // The node the inspector describes: the selection, else the centre.
    Q_PROPERTY(int inspected READ inspected NOTIFY focusChanged)
    // The chart shown: the settings' spaceChartMode, which is also its tab's position in the picker.
    Q_PROPERTY(spacehound::AppSettings::SpaceChartMode mode READ mode WRITE setMode NOTIFY modeChanged)
    // The picker's tab of each chart form, in the order of the modes.
    Q_PROPERTY(spacehound::TabList* modes READ modes CONSTANT)
    // The settings' spaceShowsInspector.
    Q_PROPERTY(bool showInspector READ showInspector WRITE setShowInspector NOTIFY showInspectorChanged)
    // From the root down to the centre.
    Q_PROPERTY(QList<spacehound::MapCrumb> breadcrumb READ breadcrumb NOTIFY centerChanged)
    Q_PROPERTY(QString centerName READ centerName NOTIFY centerChanged)
    Q_PROPERTY(QString centerSizeText READ centerSizeText NOTIFY sizesChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY centerChanged)
    // The node a context menu opened now is for: the hovered node, else the selected one; null for none.
    Q_PROPERTY(QVariant menuNode READ menuNode NOTIFY focusChanged)

public:
    static constexpr const char* stagingSource = "Map";

    explicit SpaceExplorer(QObject* parent = nullptr);
    ~SpaceExplorer() override;

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    [[nodiscard]] ScanModel* scan() const;
    [[nodiscard]] const ScanModel::Tree& tree() const { return m_tree; }
    [[nodiscard]] bool hasTree() const { return m_tree != nullptr; }
    [[nodiscard]] bool isScanning() const;
    [[nodiscard]] const MapFocus& focus() const { return m_focus; }
    [[nodiscard]] int center() const { return m_focus.center; }
    [[nodiscard]] QVariant selected() const { return nodeValue(m_focus.selected); }
    void setSelected(const QVariant& node);
    [[nodiscard]] QVariant hovered() const { return nodeValue(m_focus.hovered); }
    void setHovered(const QVariant& node);
    [[nodiscard]] int inspected() const { return m_focus.inspected(); }
    [[nodiscard]] const NodeColoring& nodeColoring() const { return m_coloring->coloring; }
    // The colouring with the tree it was built for (after a new tree, the old one's until it is coloured).
    [[nodiscard]] const SharedColoring& mapColoring() const { return m_coloring; }
    // Without an app model the chart is the sunburst and the inspector shows; choices need one.
    [[nodiscard]] AppSettings::SpaceChartMode mode() const;
    void setMode(AppSettings::SpaceChartMode mode);
    [[nodiscard]] TabList* modes() { return &m_modes; }
    [[nodiscard]] bool showInspector() const;
    void setShowInspector(bool show);
    [[nodiscard]] QList<MapCrumb> breadcrumb() const;
    [[nodiscard]] QString centerName() const;
    [[nodiscard]] QString centerSizeText() const;
    [[nodiscard]] bool canZoomOut() const;
    [[nodiscard]] QVariant menuNode() const;

    // What the node's name, effective size, category and tray state are, read from the current tree.
    [[nodiscard]] std::uint64_t effectiveSize(std::int32_t node) const;
    [[nodiscard]] bool isStaged(std::int32_t node) const;
    [[nodiscard]] bool isNode(std::int32_t node) const;

    // Zooms to a node: a folder becomes the centre (animated by the sunburst), the centre or a file is
    // selected, a negative node is ignored.
    Q_INVOKABLE void zoom(int node);
    Q_INVOKABLE void zoomOut();
    // Puts the item at the path into the cleanup tray through the app model (source "Map"); refusals are
    // told in the app model's alert. Staging and unstaging go by path, never by node: a menu or a button
    // that showed an item acts on that item, even once a rescan has given its number to another.
    void stage(const std::string& path);
    void unstage(const std::string& path);

    // What the charts learn of the pointer: the node under it (none over nothing or smaller items), a
    // selection (none clears it) and a click on the sunburst.
    void hover(std::optional<std::int32_t> node);
    void select(std::optional<std::int32_t> node);
    void click(const SunburstClick& click);
    // The tooltip of what lies under the pointer.
    [[nodiscard]] MapTooltip tooltip(const MapHit& hit);
    // The node's exact path bytes.
    Q_INVOKABLE [[nodiscard]] QByteArray path(int node) const;

Q_SIGNALS:
    void appChanged();
    void treeChanged();
    void scanningChanged();
    // Another centre; followed by sizesChanged and focusChanged.
    void centerChanged();
    // The selected, hovered or inspected node (hovering alone changes nothing else).
    void focusChanged();
    void coloringChanged();
    // The sizes shown changed: the overlay hid or showed items, or another centre is shown.
    void sizesChanged();
    void modeChanged();
    void showInspectorChanged();

private:
    // The colouring key: a new analysis, or any change of the tray, recolours the map. (A tray's count
    // and total are no key: a folder staged in place of the one file inside it changes neither.)
    struct ColoringKey {
        std::optional<double> analysis;
        qint64 trayRevision = 0;

        friend bool operator==(const ColoringKey&, const ColoringKey&) = default;
    };

    [[nodiscard]] static QVariant nodeValue(std::optional<std::int32_t> node);
    [[nodiscard]] std::optional<std::int32_t> nodeOf(const QVariant& value) const;
    [[nodiscard]] ColoringKey coloringKey() const;
    void takeTree();
    void recolorIfKeyChanged();
    void recolor();
    void overlayChanged();
    void setFocus(const MapFocus& focus);

    QPointer<AppModel> m_app;
    ScanModel::Tree m_tree;
    MapFocus m_focus;
    SharedColoring m_coloring;
    ColoringKey m_coloringKey;
    // Over the app model's field guide, made again for each app model.
    std::optional<FieldGuideMatchCache> m_guide;
    TabList m_modes;
};

} // namespace spacehound
