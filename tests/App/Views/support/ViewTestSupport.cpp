/*
 * Drives and inspects a live Qt Quick window for QML tests: it presses keys through Qt Test, walks
 * the visible item tree, measures colours and operates the file dialog on screen. The focus checks
 * compare the window's active focus item with the item tree after each Tab, so they move the real
 * focus and leave it where the last press put it. The chooser calls look the visible dialog up
 * anew each time and keep no pointer to it. The palette is held by reference and has to outlive
 * this object.
 */
#include "ViewTestSupport.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <functional>
#include <set>

#include "App/ViewCore/Contrast.hpp"
#include "App/Views/ViewPalette.hpp"
#include "support/ListRows.hpp"
#include "support/MacWords.hpp"

namespace spacehound {

ViewTestSupport::ViewTestSupport(ViewPalette& palette, QObject* parent)
    : QObject(parent)
    , m_palette(palette)
    , m_galleryFolder(qEnvironmentVariable("SPACEHOUND_VIEW_GALLERY", QDir::currentPath()))
{
    // Saving a picture does not create folders, so the gallery folder has to exist first; mkpath
    // also succeeds when it already does.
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
    // The ending "ark" matches both "dark" and "highContrastDark", whose D differs in case.
    m_palette.setAppearanceSetting(
        appearance.endsWith(QLatin1String("ark")) ? QStringLiteral("dark") : QStringLiteral("light"));
}

namespace {

// The controls a person can press inside `root`: shown, enabled buttons and check boxes with a size.
std::vector<QQuickItem*> controlsIn(QQuickItem* root)
{
    std::vector<QQuickItem*> found;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        // An invisible item ends the descent because its children are hidden with it, whereas a
        // disabled item or one without width is still searched for children.
        if (!item->isVisible())
            return;
        // QQuickAbstractButton is a private Qt class, so it is matched by name; buttons and check
        // boxes both derive from it.
        if (item->isEnabled() && item->width() > 0 && item->inherits("QQuickAbstractButton"))
            found.push_back(item);
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(root);
    return found;
}

// The root counts as inside itself, and a null item, as when nothing has the focus, is inside
// nothing.
bool isInside(const QQuickItem* item, const QQuickItem* root)
{
    for (; item; item = item->parentItem()) {
        if (item == root)
            return true;
    }
    return false;
}

// Falls back from the text to the objectName and then to the class name, so that a reported item
// has a label even when it sets neither.
QString nameOf(const QQuickItem* item)
{
    for (const char* property : { "text", "objectName" }) {
        const QString name = item->property(property).toString();
        if (!name.isEmpty())
            return name;
    }
    return item->metaObject()->className();
}

// Whether `item` lies wholly inside each scroll area that holds it, a point of rounding allowed.
bool isShown(const QQuickItem& item)
{
    // The walk goes on past the nearest scroll area, because a list can itself be scrolled out of
    // an outer one.
    for (const QQuickItem* area = item.parentItem(); area; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable"))
            continue;
        // Mapping to the flickable rather than to its content item gives viewport coordinates,
        // which include the scroll offset. In an area 200 high, an item ending at 201 still counts
        // as shown and one ending at 201.5 does not.
        const QRectF span = item.mapRectToItem(area, QRectF(0, 0, item.width(), item.height()));
        if (span.top() < -1 || span.bottom() > area->height() + 1 || span.left() < -1
            || span.right() > area->width() + 1)
            return false;
    }
    return true;
}

// The position of the row of the nearest list inside `area` that holds `item`: -1 for the header, the
// list's count for its footer, -2 outside any list.
int rowOf(const QQuickItem& item, const QQuickItem& area)
{
    // `row` trails one step behind `parent`. Rows are children of the list's content item, so when
    // `parent` is that content item, `row` is the delegate and the list is its grandparent.
    const QQuickItem* row = &item;
    for (const QQuickItem* parent = item.parentItem(); parent && parent != &area;
         parent = parent->parentItem()) {
        const QQuickItem* list = parent->parentItem();
        if (list && list->inherits("QQuickListView")) {
            // Header and footer are compared first, because indexAt() finds only delegates and
            // would give -1 for both.
            if (row == list->property("headerItem").value<QQuickItem*>())
                return -1;
            if (row == list->property("footerItem").value<QQuickItem*>())
                return list->property("count").toInt();
            int index = -1;
            // The row's position is relative to the content item, which is the coordinate system
            // indexAt() expects; the centre keeps clear of edges and spacing.
            const QPointF centre = row->position() + QPointF(row->width() / 2, row->height() / 2);
            // The list's class is private to Qt, so the call goes through the meta-object, which
            // takes a non-const object.
            QMetaObject::invokeMethod(const_cast<QQuickItem*>(list), "indexAt", Q_RETURN_ARG(int, index),
                Q_ARG(qreal, centre.x()), Q_ARG(qreal, centre.y()));
            return index;
        }
        row = parent;
    }
    return -2;
}

} // namespace

QVariantMap ViewTestSupport::row(QAbstractItemModel* list, int row)
{
    return list ? test::rowValues(*list, row) : QVariantMap {};
}

QStringList ViewTestSupport::tabMisses(QQuickWindow* window, QQuickItem* root) const
{
    // Tab also stops on the rows a list has not made yet, so the stops can outnumber the controls made
    // now: the presses go on until every control was reached and as many again have passed, within a
    // bound that only a chain that never closes meets.
    const std::vector<QQuickItem*> controls = controlsIn(root);
    std::set<const QQuickItem*> reached;
    QStringList misses;
    const auto allReached = [&] {
        return std::ranges::all_of(
            controls, [&](const QQuickItem* control) { return reached.contains(control); });
    };
    constexpr std::size_t pressBound = 4000;
    std::size_t pressesToAllReached = 0;
    for (std::size_t press = 0; press < pressBound; ++press) {
        // With 3 controls all reached at the 5th press, the loop ends after 10 presses; reached
        // only at the 20th, it ends after 40. While a control stays unreached, the count stays 0
        // and only the bound ends the loop.
        if (press >= 2 * controls.size() + 4 && pressesToAllReached > 0 && press >= 2 * pressesToAllReached)
            break;
        QTest::keyClick(window, Qt::Key_Tab);
        const QQuickItem* focused = window->activeFocusItem();
        if (!isInside(focused, root))
            misses.append(QStringLiteral("left: ") + (focused ? nameOf(focused) : QStringLiteral("nothing")));
        reached.insert(focused);
        // `press` counts from zero, hence the + 1, which also keeps 0 free to mean "not yet".
        // Without controls this holds at the first press, and the loop ends after four.
        if (pressesToAllReached == 0 && allReached())
            pressesToAllReached = press + 1;
    }
    for (const QQuickItem* control : controls) {
        if (!reached.contains(control))
            misses.append(QStringLiteral("not reached: ") + nameOf(control));
    }
    return misses;
}

QVariantList ViewTestSupport::tabStops(QQuickWindow* window, QQuickItem* area, int presses) const
{
    QVariantList stops;
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        const QQuickItem* focused = window->activeFocusItem();
        // The first stop outside the area ends the run unrecorded, so a result shorter than
        // `presses` means that the focus left.
        if (!focused || !isInside(focused, area))
            break;
        stops.append(QVariantMap { { QStringLiteral("name"), nameOf(focused) },
            { QStringLiteral("shown"), isShown(*focused) },
            { QStringLiteral("row"), rowOf(*focused, *area) } });
    }
    return stops;
}

QStringList ViewTestSupport::macWords(QQuickItem* root) const
{
    QStringList found;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        // An item without a text property gives an invalid variant, which reads as an empty
        // string.
        const QString text = item->property("text").toString();
        for (const std::string& word : test::macWordsIn(text.toStdString()))
            found.append(QString::fromStdString(word) + QStringLiteral(": ") + text);
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(root);
    return found;
}

namespace {

Rgb rgbOf(const QColor& colour)
{
    // The top byte of a QRgb is its alpha; the mask leaves 0xRRGGBB, so blended() has to pass the
    // alpha separately.
    return static_cast<Rgb>(colour.rgb() & 0xFFFFFF);
}

Rgb blended(const QColor& colour, const QColor& background)
{
    return Contrast::over(rgbOf(colour), colour.alphaF(), rgbOf(background));
}

} // namespace

double ViewTestSupport::contrast(const QColor& text, const QColor& background)
{
    return Contrast::ratio(blended(text, background), rgbOf(background));
}

double ViewTestSupport::difference(const QColor& first, const QColor& second, const QColor& background)
{
    return Contrast::difference(blended(first, background), blended(second, background));
}

void ViewTestSupport::keyClick(QWindow* window, int key, int modifiers) const
{
    QTest::keyClick(window, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
}

bool ViewTestSupport::grabWindow(QWindow* window, const QString& file) const
{
    // A null window or one that is not a Qt Quick window fails the cast and gives false.
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    return quickWindow && quickWindow->grabWindow().save(file, "PNG");
}

namespace {

QFileDialog* shownChooser()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

QVariantMap ViewTestSupport::openChooser(QWindow* window) const
{
    QFileDialog* dialog = shownChooser();
    // Without a dialog the map holds only "open", so a test has to check that before the other
    // keys.
    if (!dialog)
        return { { QStringLiteral("open"), false } };
    const QPalette palette = dialog->palette();
    // 21 is the highest ratio two colours can have, black on white, so any measured ratio replaces
    // or equals it.
    double selected = 21;
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        selected = std::min(selected,
            contrast(
                palette.color(group, QPalette::HighlightedText), palette.color(group, QPalette::Highlight)));
    return {
        { QStringLiteral("open"), true },
        { QStringLiteral("folder"), dialog->directory().absolutePath() },
        { QStringLiteral("severalFiles"), dialog->fileMode() == QFileDialog::ExistingFiles },
        { QStringLiteral("folderOnly"), dialog->fileMode() == QFileDialog::Directory },
        { QStringLiteral("title"), dialog->windowTitle() },
        { QStringLiteral("acceptLabel"), dialog->labelText(QFileDialog::Accept) },
        { QStringLiteral("overWindow"), window && dialog->windowHandle()->transientParent() == window },
        { QStringLiteral("selectedRowContrast"), selected },
    };
}

bool ViewTestSupport::chooseInChooser(const QStringList& names) const
{
    QFileDialog* dialog = shownChooser();
    // "fileNameEdit" is the object name inside Qt's own widget dialog; a native dialog has no such
    // child, and the function gives false.
    auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
    if (!field || !buttons)
        return false;
    // Two names a.txt and b.txt become "a.txt" "b.txt" with the quotes, the form QFileDialog
    // splits into several files; a single name is typed bare.
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(names.size() > 1 ? QLatin1Char('"') + name + QLatin1Char('"') : name);
    field->setText(quoted.join(QLatin1Char(' ')));
    const QList<QAbstractButton*> accept = buttons->buttons();
    // The button is found by its role, because its label can vary with the dialog.
    const auto found = std::ranges::find_if(accept, [buttons](QAbstractButton* button) {
        return buttons->buttonRole(button) == QDialogButtonBox::AcceptRole;
    });
    if (found == accept.end())
        return false;
    QTest::mouseClick(*found, Qt::LeftButton);
    return true;
}

bool ViewTestSupport::cancelChooser() const
{
    QFileDialog* dialog = shownChooser();
    if (!dialog)
        return false;
    dialog->reject();
    return true;
}

} // namespace spacehound
