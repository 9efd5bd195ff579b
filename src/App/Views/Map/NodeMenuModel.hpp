#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <string>

#include "App/Views/Map/SpaceExplorer.hpp"

namespace spacehound {

// What one node menu of the map is about: the item it was opened on, kept by its path with the tree its
// node number belongs to, so that a choice made after the tree changed still acts on the item the menu
// shows. When a rescan replaces the tree while the menu is open, the item is found again in the new tree
// by its path; when the new tree does not hold it, the menu is told to close (`gone`) and every action
// does nothing. Follows the tray while open. Each node menu has one; main thread only.
class NodeMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::SpaceExplorer* explorer READ explorer WRITE setExplorer NOTIFY explorerChanged)
    Q_PROPERTY(bool hasNode READ hasNode NOTIFY changed)
    // The item's node in the explorer's tree, or -1.
    Q_PROPERTY(int node READ node NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // Exact bytes, empty without an item.
    Q_PROPERTY(QByteArray path READ path NOTIFY changed)
    Q_PROPERTY(bool isDirectory READ isDirectory NOTIFY changed)
    Q_PROPERTY(bool isStaged READ isStaged NOTIFY changed)
    // Neither staged nor inside a staged folder: "Add to Cleanup" would stage something.
    Q_PROPERTY(bool canStage READ canStage NOTIFY changed)
    // For an item inside a staged folder, a line that says so; else empty.
    Q_PROPERTY(QString insideStagedText READ insideStagedText NOTIFY changed)

public:
    explicit NodeMenuModel(QObject* parent = nullptr);

    [[nodiscard]] SpaceExplorer* explorer() const { return m_explorer; }
    void setExplorer(SpaceExplorer* explorer);
    [[nodiscard]] bool hasNode() const { return !m_path.empty(); }
    [[nodiscard]] int node() const { return hasNode() ? m_node : -1; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QByteArray path() const;
    [[nodiscard]] bool isDirectory() const { return m_isDirectory; }
    [[nodiscard]] bool isStaged() const { return m_isStaged; }
    [[nodiscard]] bool canStage() const { return hasNode() && !m_isStaged && m_insideStaged.isEmpty(); }
    [[nodiscard]] QString insideStagedText() const { return m_insideStaged; }

    // Takes the item of a node of the explorer's tree as it is now; false (and no item) for none.
    Q_INVOKABLE bool show(const QVariant& node);
    // The menu's choices, each on the item shown.
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void stage();
    Q_INVOKABLE void unstage();

Q_SIGNALS:
    void explorerChanged();
    void changed();
    // The tree shown now does not hold the item: the menu closes.
    void gone();

private:
    // The explorer took another tree: the item's node there, or gone.
    void findAgain();
    void describe();
    void clear();
    // The item's node belongs to the tree the explorer shows.
    [[nodiscard]] bool isCurrent() const;

    QPointer<SpaceExplorer> m_explorer;
    std::string m_path;
    std::int32_t m_node = -1;
    std::weak_ptr<const ScanTree> m_tree;
    QString m_name;
    bool m_isDirectory = false;
    bool m_isStaged = false;
    QString m_insideStaged;
};

} // namespace spacehound
