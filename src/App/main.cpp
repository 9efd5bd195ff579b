// Spacehound: the application object (a QApplication, since charts need one), the one running copy per
// data folder, the one app model of the run, the view kit over its field guide, and the delegate that opens
// the windows and completes start-up.
#include <QApplication>
#include <QIcon>
#include <QtQml/qqmlextensionplugin.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "App/Desktop/AppDelegate.hpp"
#include "App/Desktop/LaunchArguments.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/SingleInstance.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Views/ViewKit.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "Persistence/StorageLocation.hpp"

Q_IMPORT_QML_PLUGIN(SpacehoundPlugin)

namespace {

// The program's own arguments as bytes, after the application object took out Qt's options.
std::vector<std::string> programArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

std::string currentFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

QByteArrayList asBytes(const std::vector<std::string>& items)
{
    QByteArrayList list;
    for (const std::string& item : items)
        list.append(QByteArray::fromStdString(item));
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Spacehound"));
    QApplication::setApplicationName(QStringLiteral("Spacehound"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spacehound"));
    QApplication::setDesktopFileName(QStringLiteral("spacehound"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Spacehound/icons/spacehound.svg")));
    const auto arguments = spacehound::LaunchArguments::parse(programArguments(argc, argv), currentFolder());

    // Before anything reads the data folder: a copy already running on it takes the items and comes forward.
    spacehound::SingleInstance instance(
        QByteArray::fromStdString(spacehound::StorageLocation::applicationSupport()));
    if (instance.start(asBytes(arguments.items)) == spacehound::SingleInstance::Role::secondary)
        return 0;

    spacehound::ViewKit::prepareApplication();
    spacehound::AppModel model;
    spacehound::ViewKit kit(model.fieldGuide());
    spacehound::Updater updater;
    spacehound::AppDelegate delegate(model, kit, updater);
    if (!delegate.launch(arguments))
        return 1;
    delegate.followLaterStarts(instance);
    QObject::connect(
        &application, &QCoreApplication::aboutToQuit, &model, [&model] { model.tray()->flush(); });
    return QApplication::exec();
}
