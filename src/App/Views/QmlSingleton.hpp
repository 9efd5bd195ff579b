#pragma once

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// The one object behind a singleton type of the module "Spacehound". main() (or a view test's setup) makes
// the object, keeps it for the run and publishes it here before the first QML file loads; the type's static
// create() hands that object to every engine, which never owns it. The singletons are declared together in
// Singletons.hpp, each as
//
//     struct AppPaletteSingleton {
//         Q_GADGET
//         QML_FOREIGN(spacehound::ViewPalette)
//         QML_NAMED_ELEMENT(AppPalette)
//         QML_SINGLETON
//     public:
//         static ViewPalette* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<ViewPalette>::instance();
//         }
//     };
//
// GUI thread only.
template <class T> class QmlSingleton {
public:
    // `object` stays its owner's; publishing null (or the object's end) withdraws it.
    static void publish(T* object) { s_object = object; }

    // The published object, kept by C++; null, with a warning naming the type, when none was published.
    [[nodiscard]] static T* instance()
    {
        if (!s_object) {
            qWarning("%s is used by QML before main() published it", T::staticMetaObject.className());
            return nullptr;
        }
        QJSEngine::setObjectOwnership(s_object.data(), QJSEngine::CppOwnership);
        return s_object.data();
    }

private:
    inline static QPointer<T> s_object;
};

} // namespace spacehound
