// The component gallery: draws ComponentGallery.qml in light and dark into components-light.png and
// components-dark.png in SPACEHOUND_VIEW_GALLERY (else the working folder), for people to look at. Not a
// test: `cmake --build build --target view-gallery` runs it offscreen into build/view-gallery.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

#include "App/Views/ViewKit.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "ViewTestSupport.hpp"

Q_IMPORT_QML_PLUGIN(SpacehoundPlugin)

namespace {

// Waits until the gallery's file icons have loaded, so that the pictures show them.
void waitForIcons(QQuickItem& root)
{
    const QQmlProperty loaded(&root, QStringLiteral("iconsLoaded"));
    QEventLoop loop;
    loaded.connectNotifySignal(&loop, SLOT(quit()));
    while (!loaded.read().toBool())
        loop.exec();
}

bool save(QQuickItem& root, const QString& path)
{
    const QSharedPointer<QQuickItemGrabResult> grab = root.grabToImage();
    if (!grab)
        return false;
    QEventLoop loop;
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, &loop, &QEventLoop::quit);
    loop.exec();
    return grab->saveToFile(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    spacehound::ViewKit::prepareApplication();
    const spacehound::FieldGuide guide = spacehound::FieldGuide::standard(spacehound::Paths::home());
    spacehound::ViewKit kit(guide);
    spacehound::ViewTestSupport support(kit.palette());

    QQuickView view;
    kit.install(*view.engine());
    view.setInitialProperties({ { QStringLiteral("homeFolder"), QDir::homePath() } });
    view.setSource(QUrl::fromLocalFile(QStringLiteral(SPACEHOUND_GALLERY_SOURCE)));
    QQuickItem* root = view.rootObject();
    if (!root) {
        for (const QQmlError& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.show();
    waitForIcons(*root);

    for (const char* appearance : { "light", "dark" }) {
        support.setAppearance(QString::fromLatin1(appearance));
        const QString path = support.galleryFolder() + QStringLiteral("/components-%1.png").arg(appearance);
        if (!save(*root, path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
