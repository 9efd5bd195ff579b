#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QFileDialog;

namespace spacehound {

// The open panel of the pages: it picks several files of the given kinds, or one folder, starting at the
// home folder. It is the desktop's own chooser where the platform offers one, else Qt's, which takes
// several files at once as well; either is a window of its own over the window that asked, so a small
// window (the settings') does not squeeze it, and Qt's is drawn in the program's colours for the current
// appearance, its selected row readable in both. Made in QML:
//
//   FileChooser {
//       id: chooser
//       parentWindow: page.Window.window
//       mode: FileChooser.Mode.files
//       onChosen: (urls) => page.presenter.addFiles(urls)
//   }
//
// GUI thread only.
class FileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    enum class Mode {
        files, // several existing files
        folder, // one folder
    };
    Q_ENUM(Mode)

private:
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    // The chooser's window title: what to choose, or why.
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // The text of the button that takes the choice; empty for the chooser's own.
    Q_PROPERTY(QString acceptLabel READ acceptLabel WRITE setAcceptLabel NOTIFY acceptLabelChanged)
    // "Videos and photos (*.mp4 *.jpg …)" and the like, for the files mode.
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    // The window the chooser stands over, and whose input it blocks while open.
    Q_PROPERTY(QWindow* parentWindow READ parentWindow WRITE setParentWindow NOTIFY parentWindowChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

public:
    explicit FileChooser(QObject* parent = nullptr);
    ~FileChooser() override;

    [[nodiscard]] Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] QString acceptLabel() const { return m_acceptLabel; }
    void setAcceptLabel(const QString& label);
    [[nodiscard]] QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList& filters);
    [[nodiscard]] QWindow* parentWindow() const { return m_parentWindow; }
    void setParentWindow(QWindow* window);
    [[nodiscard]] bool isOpen() const;

    // Shows the chooser at the home folder; while it is open, brings it forward instead.
    Q_INVOKABLE void open();

Q_SIGNALS:
    // What was chosen: every file picked, or the one folder. Cancelling says nothing.
    void chosen(const QList<QUrl>& urls);
    void modeChanged();
    void titleChanged();
    void acceptLabelChanged();
    void nameFiltersChanged();
    void parentWindowChanged();
    void isOpenChanged();

private:
    void makeDialog();

    Mode m_mode = Mode::files;
    QString m_title;
    QString m_acceptLabel;
    QStringList m_nameFilters;
    QPointer<QWindow> m_parentWindow;
    QPointer<QFileDialog> m_dialog;
};

} // namespace spacehound
