#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

#include "App/Shell/AppModel.hpp"

namespace spacehound {

// A property that follows another object (a presenter's app model, a list's presenter): points `current`
// at `next` when that is another object, after dropping every connection `receiver` had to the previous
// one. True when it changed; the caller then connects to the new one.
template <class T> bool rebind(QPointer<T>& current, T* next, QObject* receiver)
{
    if (next == current)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = next;
    return true;
}

// The connections a presenter made to an app model and to the models that app model owns (its apps, its
// tray, its scan …), remembered so that turning to another app model drops exactly these. A disconnect
// from the app model alone would leave those to its feature models live, and the old model's changes would
// still reach the presenter. Owned by the presenter; main thread only.
class AppConnections {
public:
    AppConnections() = default;
    AppConnections(const AppConnections&) = delete;
    AppConnections& operator=(const AppConnections&) = delete;
    ~AppConnections() { dropAll(); }

    // QObject::connect, remembered until dropAll().
    template <class... Args> void connect(Args&&... args)
    {
        m_made.push_back(QObject::connect(std::forward<Args>(args)...));
    }

    void dropAll()
    {
        for (const QMetaObject::Connection& connection : m_made)
            QObject::disconnect(connection);
        m_made.clear();
    }

private:
    std::vector<QMetaObject::Connection> m_made;
};

// The `app` property of a presenter that connects through `connections`: points `current` at `app` when
// that is another app model, after dropping the connections made to the previous one and its models. True
// when it changed; the caller then connects to the new one.
inline bool rebindApp(QPointer<AppModel>& current, AppModel* app, AppConnections& connections)
{
    if (app == current)
        return false;
    connections.dropAll();
    current = app;
    return true;
}

} // namespace spacehound
