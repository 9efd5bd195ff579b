/*
 * Stores the two family names; the pixel sizes come from the members' initialisers.
 */
#include "Typography.hpp"

#include <utility>

namespace spacehound {

Typography::Typography(QString family, QString tabularFamily, QObject* parent)
    : QObject(parent)
    , m_family(std::move(family))
    , m_tabularFamily(std::move(tabularFamily))
{
}

} // namespace spacehound
