#include "ViewTestSupport.hpp"

#include <QDir>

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

} // namespace spacehound
