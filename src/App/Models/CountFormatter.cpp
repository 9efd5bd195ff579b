/*
 * Turns counts into text through a default QLocale made anew in every call, so a changed default
 * locale shows at once.
 */
#include "App/Models/CountFormatter.hpp"

#include <QLocale>

namespace spacehound::CountFormatter {

std::string grouped(std::int64_t count)
{
    return QLocale().toString(static_cast<qlonglong>(count)).toStdString();
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many)
{
    return grouped(count) + ' ' + std::string(count == 1 ? one : many);
}

} // namespace spacehound::CountFormatter
