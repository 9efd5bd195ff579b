/*
 * Turns the relative paths QML passes into absolute byte paths under the temporary home. The other
 * path methods go through at(), so the chosen name encoding applies to them alike.
 */
#include "FixtureHome.hpp"

#include "App/Views/Files/PathValue.hpp"
#include "SpacehoundCore/ItemInspector.hpp"

namespace spacehound {

FixtureHome::FixtureHome(NameBytes names)
    : m_names(names)
{
}

std::string FixtureHome::at(const QString& relative) const
{
    if (relative.isEmpty())
        return m_home.home();
    const QByteArray bytes = m_names == NameBytes::latin1 ? relative.toLatin1() : relative.toUtf8();
    return m_home.home() + "/" + bytes.toStdString();
}

QByteArray FixtureHome::path(const QString& relative) const
{
    return QByteArray::fromStdString(at(relative));
}

QUrl FixtureHome::url(const QString& relative) const
{
    return QUrl(PathValue::fileUri(at(relative)));
}

bool FixtureHome::exists(const QString& relative) const
{
    return ItemInspector::exists(at(relative));
}

void FixtureHome::remove(const QString& relative) const
{
    test::removeTree(at(relative));
}

} // namespace spacehound
