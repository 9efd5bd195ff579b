#include "App/Models/ModelText.hpp"

#include "SpacehoundCore/Text.hpp"

namespace spacehound::ModelText {

QString display(std::string_view bytes)
{
    return QString::fromStdString(Text::displayString(bytes));
}

} // namespace spacehound::ModelText
