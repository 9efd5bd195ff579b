/*
 * Remembers one item of the explorer's tree as a path, a node number and a weak reference to the
 * tree that number belongs to. show sets all three, findAgain looks the path up after a tree
 * change, and describe derives the name and staging state from them. The actions first ask
 * isCurrent, because a node number means nothing in another tree.
 */
#include "NodeMenuModel.hpp"

#include <optional>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/ViewCore/MapText.hpp"
#include "App/Views/AppBinding.hpp"

namespace spacehound {

NodeMenuModel::NodeMenuModel(QObject* parent)
    : QObject(parent)
{
}

void NodeMenuModel::setExplorer(SpaceExplorer* next)
{
    if (!rebind(m_explorer, next, this))
        return;
    if (m_explorer) {
        connect(m_explorer, &SpaceExplorer::treeChanged, this, &NodeMenuModel::findAgain);
        // Recoloured at every change of the tray: the item may have been staged or unstaged meanwhile.
        connect(m_explorer, &SpaceExplorer::coloringChanged, this, [this] {
            if (hasNode())
                describe();
        });
    }
    clear();
    Q_EMIT explorerChanged();
}

QByteArray NodeMenuModel::path() const
{
    return ModelText::exactBytes(m_path);
}

bool NodeMenuModel::show(const QVariant& node)
{
    bool ok = false;
    const int number = node.toInt(&ok);
    if (!m_explorer || node.isNull() || !ok || !m_explorer->isNode(number)) {
        clear();
        return false;
    }
    // All three are set before describe, whose isCurrent check would clear the item if the tree
    // were still the former one.
    m_tree = m_explorer->tree();
    m_node = number;
    m_path = m_explorer->tree()->path(number);
    describe();
    return true;
}

void NodeMenuModel::findAgain()
{
    if (!hasNode() || isCurrent())
        return;
    const ScanModel::Tree tree = m_explorer ? m_explorer->tree() : nullptr;
    const std::optional<std::int32_t> found = tree ? tree->node(m_path) : std::nullopt;
    if (!found) {
        // Cleared before gone is emitted, so its listeners already see hasNode as false.
        clear();
        Q_EMIT gone();
        return;
    }
    m_tree = tree;
    m_node = *found;
    describe();
}

void NodeMenuModel::describe()
{
    if (!isCurrent()) {
        clear();
        return;
    }
    const ScanTree& tree = *m_explorer->tree();
    m_name = ModelText::display(tree.name(m_node));
    m_isDirectory = tree.isDirectory(m_node);
    // Reset first, since without an app there is no tray to ask and the values of the former item
    // would remain.
    m_isStaged = false;
    m_insideStaged.clear();
    if (const AppModel* app = m_explorer->app()) {
        m_isStaged = app->tray()->isStaged(m_path);
        if (app->tray()->stagedFolderHolding(m_path))
            m_insideStaged = QString::fromUtf8(MapText::insideStagedFolderShort.data(),
                static_cast<qsizetype>(MapText::insideStagedFolderShort.size()));
    }
    Q_EMIT changed();
}

void NodeMenuModel::clear()
{
    m_path.clear();
    m_node = -1;
    m_tree.reset();
    m_name.clear();
    m_isDirectory = false;
    m_isStaged = false;
    m_insideStaged.clear();
    Q_EMIT changed();
}

bool NodeMenuModel::isCurrent() const
{
    if (!m_explorer || !m_explorer->hasTree() || m_path.empty())
        return false;
    // The weak reference does not keep a replaced tree alive. Once that tree is destroyed, lock
    // gives null, which does not match the tree shown now.
    const std::shared_ptr<const ScanTree> tree = m_tree.lock();
    return tree == m_explorer->tree();
}

void NodeMenuModel::zoomIn()
{
    if (isCurrent())
        m_explorer->zoom(m_node);
}

void NodeMenuModel::stage()
{
    // Staging goes by path, while zoomIn passes the node number.
    if (isCurrent() && canStage())
        m_explorer->stage(m_path);
}

void NodeMenuModel::unstage()
{
    if (isCurrent())
        m_explorer->unstage(m_path);
}

} // namespace spacehound
