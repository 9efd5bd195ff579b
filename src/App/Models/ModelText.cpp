#include "App/Models/ModelText.hpp"

#include <QLocale>

#include "SpacehoundCore/ByteFormat.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound::ModelText {

QString display(std::string_view bytes)
{
    return QString::fromStdString(Text::displayString(bytes));
}

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

QString bytes(std::uint64_t count)
{
    return QString::fromStdString(ByteFormat::string(count, decimalSeparator()));
}

QString bytes(std::int64_t count)
{
    return QString::fromStdString(ByteFormat::string(count, decimalSeparator()));
}

QString bytes(double count)
{
    return QString::fromStdString(ByteFormat::string(count, decimalSeparator()));
}

QString byteDelta(std::int64_t change)
{
    return QString::fromStdString(ByteFormat::delta(change, decimalSeparator()));
}

ByteParts byteParts(std::uint64_t count)
{
    const ByteFormat::Components parts = ByteFormat::components(count, decimalSeparator());
    return { QString::fromStdString(parts.value), QString::fromStdString(parts.unit) };
}

} // namespace spacehound::ModelText
