#pragma once

#include <QVariantAnimation>

#include "App/ViewCore/Spring.hpp"

namespace spacehound {

// An animation of a value from 0 to 1 along a spring, after a wait: it runs until the spring has settled
// and ends exactly at 1, so whoever follows `valueChanged` sees the spring's curve and then its end.
// GUI thread only, as every animation.
class SpringMotion : public QVariantAnimation {
    Q_OBJECT

public:
    explicit SpringMotion(Spring spring, double delaySeconds = 0, QObject* parent = nullptr);

protected:
    [[nodiscard]] QVariant interpolated(
        const QVariant& from, const QVariant& to, qreal progress) const override;

private:
    Spring m_spring;
    double m_delaySeconds = 0;
};

} // namespace spacehound
