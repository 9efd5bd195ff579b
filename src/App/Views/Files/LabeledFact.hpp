#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// One line of an item's facts, as the preview and the map's inspector list them: "Kind" and its value.
struct LabeledFact {
    Q_GADGET
    QML_VALUE_TYPE(labeledFact)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)

public:
    QString label;
    QString value;

    friend bool operator==(const LabeledFact&, const LabeledFact&) = default;
};

} // namespace spacehound
