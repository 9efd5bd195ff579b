/*
 * Builds a real app model over the fixture home and reduces its scan, analysis and cleanup states
 * to one ready flag that QML can wait on. A derived constructor has to call makeApp() first, since
 * the other methods dereference the model it creates.
 */
#include "AppFixture.hpp"

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/CleanupFlow.hpp"

namespace spacehound {

AppFixture::AppFixture() = default;

// The model, a member here, is destroyed before the base class's temporary home.
AppFixture::~AppFixture() = default;

void AppFixture::makeApp(AppModel::Options options)
{
    // Set before the model is made, so that anything reading it during construction already sees
    // it.
    AppSettings().setHasCompletedOnboarding(true);
    m_app = std::make_unique<AppModel>(std::move(options), nullptr);
    // Each state that ready() reads forwards its change signal, so readyChanged can fire while the
    // flag keeps its value.
    for (const auto signal : { &ScanModel::phaseChanged, &ScanModel::treeChanged })
        connect(m_app->scan(), signal, this, &AppFixture::readyChanged);
    connect(m_app->cleanup(), &CleanupModel::isAnalyzingChanged, this, &AppFixture::readyChanged);
    connect(m_app->cleanupFlow(), &CleanupFlow::isCleaningChanged, this, &AppFixture::readyChanged);
}

bool AppFixture::ready() const
{
    return m_app->scan()->hasTree() && m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning
        && !m_app->cleanup()->isAnalyzing() && !m_app->cleanupFlow()->isCleaning();
}

void AppFixture::scan()
{
    m_app->scanHome();
}

bool AppFixture::isStaged(const QString& relative) const
{
    return m_app->tray()->isStaged(at(relative));
}

QString AppFixture::stagedFrom(const QString& relative) const
{
    for (const StagedItem& item : m_app->tray()->items()) {
        if (item.path == at(relative))
            return QString::fromStdString(item.source);
    }
    return {};
}

int AppFixture::nodeAt(const QString& relative) const
{
    const auto& tree = m_app->scan()->tree();
    if (!tree)
        return -1;
    const auto node = tree->node(at(relative));
    return node ? *node : -1;
}

} // namespace spacehound
