#pragma once

#include <QObject>
#include <QPointer>

#include "App/Shell/AppModel.hpp"

namespace spacehound {

// The `app` property of the cleanup road's presenters: points `current` at `app` when that is an app model
// other than the current one, after dropping every connection `receiver` had to the previous one. True
// when it changed; the caller then connects to the new one.
inline bool rebindApp(QPointer<AppModel>& current, QObject* app, QObject* receiver)
{
    auto* model = qobject_cast<AppModel*>(app);
    if (model == current)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = model;
    return true;
}

} // namespace spacehound
