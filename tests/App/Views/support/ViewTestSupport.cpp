#include "ViewTestSupport.hpp"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <set>

#include "App/Views/ViewPalette.hpp"

namespace spacehound {

ViewTestSupport::ViewTestSupport(ViewPalette& palette, QObject* parent)
    : QObject(parent)
    , m_palette(palette)
    , m_galleryFolder(qEnvironmentVariable("SPACEHOUND_VIEW_GALLERY", QDir::currentPath()))
{
    QDir().mkpath(m_galleryFolder);
}

QString ViewTestSupport::homeFolder()
{
    return QDir::homePath();
}

void ViewTestSupport::setAppearance(const QString& appearance)
{
    m_palette.setSystemPrefersDark(false);
    m_palette.setHighContrast(appearance.startsWith(QLatin1String("highContrast")));
    m_palette.setAppearanceSetting(
        appearance.endsWith(QLatin1String("ark")) ? QStringLiteral("dark") : QStringLiteral("light"));
}

namespace {

// The controls a person can press inside `root`: shown, enabled buttons and check boxes with a size.
std::vector<QQuickItem*> controlsIn(QQuickItem* root)
{
    std::vector<QQuickItem*> found;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->isEnabled() && item->width() > 0 && item->inherits("QQuickAbstractButton"))
            found.push_back(item);
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(root);
    return found;
}

bool isInside(const QQuickItem* item, const QQuickItem* root)
{
    for (; item; item = item->parentItem()) {
        if (item == root)
            return true;
    }
    return false;
}

QString nameOf(const QQuickItem* item)
{
    for (const char* property : { "text", "objectName" }) {
        const QString name = item->property(property).toString();
        if (!name.isEmpty())
            return name;
    }
    return item->metaObject()->className();
}

} // namespace

QStringList ViewTestSupport::tabMisses(QQuickWindow* window, QQuickItem* root) const
{
    const std::vector<QQuickItem*> controls = controlsIn(root);
    std::set<const QQuickItem*> reached;
    QStringList misses;
    for (std::size_t press = 0; press < 2 * controls.size() + 4; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        const QQuickItem* focused = window->activeFocusItem();
        if (!isInside(focused, root))
            misses.append(QStringLiteral("left: ") + (focused ? nameOf(focused) : QStringLiteral("nothing")));
        reached.insert(focused);
    }
    for (const QQuickItem* control : controls) {
        if (!reached.contains(control))
            misses.append(QStringLiteral("not reached: ") + nameOf(control));
    }
    return misses;
}

void ViewTestSupport::keyClick(QWindow* window, int key, int modifiers) const
{
    QTest::keyClick(window, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
}

bool ViewTestSupport::grabWindow(QWindow* window, const QString& file) const
{
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    return quickWindow && quickWindow->grabWindow().save(file, "PNG");
}

} // namespace spacehound
