/*
 * Stores the path as a byte array, or as a null variant when it has no bytes, so that isShown()
 * need only test for null.
 */
#include "QuickLookState.hpp"

#include "PathValue.hpp"

namespace spacehound {

QuickLookState::QuickLookState(QObject* parent)
    : QObject(parent)
{
}

void QuickLookState::setPath(const QVariant& path)
{
    const std::string bytes = PathValue::bytes(path);
    const QVariant next = bytes.empty() ? QVariant() : QVariant(QByteArray::fromStdString(bytes));
    if (next.isNull() == m_path.isNull() && next.toByteArray() == m_path.toByteArray())
        return;
    m_path = next;
    Q_EMIT pathChanged();
}

} // namespace spacehound
