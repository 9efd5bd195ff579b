#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QAbstractItemModel;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QWindow;

namespace spacehound {

class ViewPalette;

// What view tests need besides the app's own singletons: the singleton "ViewTest" of the module
// "SpacehoundTest", with the folder gallery pictures go to and a way to pick the appearance.
class ViewTestSupport : public QObject {
    Q_OBJECT
    // Where tests write the pictures people look at (SPACEHOUND_VIEW_GALLERY, else the working folder).
    Q_PROPERTY(QString galleryFolder READ galleryFolder CONSTANT)
    Q_PROPERTY(QString homeFolder READ homeFolder CONSTANT)

public:
    explicit ViewTestSupport(ViewPalette& palette, QObject* parent = nullptr);

    [[nodiscard]] QString galleryFolder() const { return m_galleryFolder; }
    [[nodiscard]] static QString homeFolder();

    // Draws the views in "light", "dark", "highContrastLight" or "highContrastDark".
    Q_INVOKABLE void setAppearance(const QString& appearance);
    // The row `row` of a list by role name, read through the model as a delegate reads it; an empty map when
    // there is no such row.
    Q_INVOKABLE [[nodiscard]] static QVariantMap row(QAbstractItemModel* list, int row);
    // Presses Tab in `window` twice round the controls of `root` (its shown, enabled buttons and check
    // boxes; a list's rows not made yet count as stops too) and tells what went wrong: each control never
    // reached ("not reached: Undo") and each press that left `root` ("left: …"). Empty when Tab reached every
    // control and stayed inside.
    Q_INVOKABLE [[nodiscard]] QStringList tabMisses(QQuickWindow* window, QQuickItem* root) const;
    // Presses Tab in `window` up to `presses` times while the focus stays inside `area` and tells, for each
    // press that focused something in it, where the focus went: {"name", "shown": whether the item lies
    // wholly inside every scroll area that holds it, "row": its row's position in the nearest list of
    // `area` (-1 for the list's header, the list's count for its footer, -2 outside any list)}.
    Q_INVOKABLE [[nodiscard]] QVariantList tabStops(
        QQuickWindow* window, QQuickItem* area, int presses) const;
    // Each shown text under `root` that names a Mac ("iPhone: Xcode DerivedData, … iPhone software updates").
    Q_INVOKABLE [[nodiscard]] QStringList macWords(QQuickItem* root) const;
    // The contrast ratio of `text` (its alpha blended) over the opaque `background`.
    Q_INVOKABLE [[nodiscard]] static double contrast(const QColor& text, const QColor& background);
    // How far apart two swatches read (CIELAB's difference), each blended over the opaque `background`.
    Q_INVOKABLE [[nodiscard]] static double difference(
        const QColor& first, const QColor& second, const QColor& background);
    // Clicks `key` with `modifiers` on `window` as the keyboard would, so that popups and shortcuts see it.
    Q_INVOKABLE void keyClick(QWindow* window, int key, int modifiers = 0) const;
    // Writes a picture of `window` as drawn now, popups included, to `file`; false when nothing was written.
    Q_INVOKABLE bool grabWindow(QWindow* window, const QString& file) const;
    // The file chooser on screen now, as a person meets it: { open, folder (where it starts), severalFiles,
    // folderOnly, title, acceptLabel, overWindow (the window it stands over is `window`), selectedRowContrast
    // (the contrast ratio of a selected row's text on its fill, the lower of the window's focused and
    // unfocused states) }; open is false when none shows.
    Q_INVOKABLE [[nodiscard]] QVariantMap openChooser(QWindow* window) const;
    // Types `names` (relative to where the chooser is) into the open chooser's name field, quoted as a person
    // picks several, and presses its accept button; false when no chooser is open.
    Q_INVOKABLE bool chooseInChooser(const QStringList& names) const;
    // Cancels the open chooser; false when none is open.
    Q_INVOKABLE bool cancelChooser() const;

private:
    ViewPalette& m_palette;
    QString m_galleryFolder;
};

// Called for every test file's engine after the view kit is installed: a test target that needs more
// (models as singletons) passes its own definition with SETUP; the default does nothing.
void setUpViewTest(QQmlEngine& engine);

} // namespace spacehound
