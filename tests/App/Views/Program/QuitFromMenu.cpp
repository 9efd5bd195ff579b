// Linked with the program's own main() into the program the start tests run: as soon as the main window
// has drawn its first frame, the program chooses File ▸ Quit, as a person would. The shipped program has
// no such hook; this is how the tests see it start and quit cleanly.
#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

namespace {

// Watches the application's events for the first window of Qt Quick coming on screen (the main window:
// the tray's panel is made only when asked for), then stands down.
class QuitFromMenuWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (event->type() == QEvent::Expose && window) {
            qApp->removeEventFilter(this);
            quitAfterFirstFrame(*window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void quitAfterFirstFrame(QQuickWindow& window)
    {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [&window] {
                QObject* quit = window.findChild<QObject*>(QStringLiteral("quitAction"));
                if (quit)
                    QMetaObject::invokeMethod(quit, "trigger", Qt::QueuedConnection);
                else
                    qWarning("The File menu has no Quit item.");
            },
            Qt::SingleShotConnection);
    }
};

void watchForTheMainWindow()
{
    qApp->installEventFilter(new QuitFromMenuWhenShown(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheMainWindow)
