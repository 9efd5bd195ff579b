#pragma once

#include <utility>

namespace spacehound {

// Stores `value` in `field` when it differs and tells whether it did, for the setters of observed fields
// that notify only a change: `if (assignChanged(m_x, x)) Q_EMIT xChanged();`.
template <class T, class Value> [[nodiscard]] bool assignChanged(T& field, Value&& value)
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    return true;
}

} // namespace spacehound
