#pragma once

#include <QObject>
#include <QPointer>

#include "App/Shell/AppModel.hpp"

namespace spacehound {

// The `app` property of a presenter: points `current` at `app` when that is another app model, after
// dropping every connection `receiver` had to the previous one. True when it changed; the caller then
// connects to the new one.
inline bool rebindApp(QPointer<AppModel>& current, AppModel* app, QObject* receiver)
{
    if (app == current)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = app;
    return true;
}

} // namespace spacehound
