#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include "App/Shell/AppModel.hpp"

namespace spacehound {

// A property that follows another object (a list's presenter, a chart's explorer): points `current` at
// `next` when that is another object, after dropping every connection `receiver` had to the previous one.
// True when it changed; the caller then connects to the new one.
template <class T> bool rebind(QPointer<T>& current, T* next, QObject* receiver)
{
    if (next == current)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = next;
    return true;
}

// The `app` of a presenter, a sheet's model or a page's part. The program makes one app model per run and
// each of these for it, so `app` is set once, as the object is made (a required property in QML), and the
// connections to the app model and the models it owns last as long as the object. Points `current` at `app`
// when it has none yet; true then, and the caller connects to it. The same app model again, or none, changes
// nothing; another one is refused with a warning, since the connections to the first would stay.
inline bool takeApp(QPointer<AppModel>& current, AppModel* app, const QObject& taker)
{
    if (!app || app == current)
        return false;
    if (current) {
        qWarning("%s: the app model is set once; another one is ignored", taker.metaObject()->className());
        return false;
    }
    current = app;
    return true;
}

} // namespace spacehound
