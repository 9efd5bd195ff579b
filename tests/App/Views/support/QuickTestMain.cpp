// The main() of every view test: a QApplication (charts need one), the view kit, over a field guide for the
// home the tests start in, installed in each test file's engine, then Qt Quick Test over the QML files of the
// test's folder. Rendered offscreen.
#include <QApplication>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "App/Views/ViewKit.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "ViewTestSupport.hpp"

Q_IMPORT_QML_PLUGIN(SpacehoundPlugin)

namespace {

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        if (!m_kit) {
            m_guide = std::make_unique<spacehound::FieldGuide>(
                spacehound::FieldGuide::standard(spacehound::Paths::home()));
            m_kit = std::make_unique<spacehound::ViewKit>(*m_guide);
            m_support = std::make_unique<spacehound::ViewTestSupport>(m_kit->palette());
            qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "ViewTest", m_support.get());
        }
        m_kit->install(*engine);
        spacehound::setUpViewTest(*engine);
    }

private:
    std::unique_ptr<spacehound::FieldGuide> m_guide; // outlives the kit, which reads it
    std::unique_ptr<spacehound::ViewKit> m_kit;
    std::unique_ptr<spacehound::ViewTestSupport> m_support;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    spacehound::ViewKit::prepareApplication();
    Setup setup;
    return quick_test_main_with_setup(argc, argv, SPACEHOUND_TEST_NAME, QUICK_TEST_SOURCE_DIR, &setup);
}

#include "QuickTestMain.moc"
