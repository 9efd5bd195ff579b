/*
 * Turns usage samples into plot coordinates without keeping any state. `layout` finds the largest
 * finite value, `axisValues` rounds it up to an axis, and the last axis value becomes the top of
 * the scale. That top is always above 0, so dividing by it is sound, and ticks and line share one
 * mapping.
 */
#include "App/ViewCore/UsageChart.hpp"

#include <algorithm>
#include <cmath>

namespace spacehound::UsageChart {

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least `rough`.
double roundStep(double rough)
{
    // `rough` must be positive. For 25 the power is 10; 10 and 20 are too small, so the step is
    // 50. The tolerance stops a rounding error from pushing an exact fit to the next factor.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : { 1.0, 2.0, 5.0, 10.0 }) {
        if (factor * power >= rough * (1 - 1e-12))
            return factor * power;
    }
    return 10 * power;
}

} // namespace

std::vector<double> axisValues(double maximum, int desired, double minimumStep)
{
    const double floorStep = minimumStep > 0 ? minimumStep : 1;
    // The negated test also catches NaN.
    if (!(maximum > 0) || !std::isfinite(maximum))
        return { 0, floorStep };
    // A maximum of 90 with 3 desired gives a rough step of 30, rounded to 50, and so the values 0,
    // 50 and 100.
    const double step = std::max(roundStep(maximum / std::max(desired, 1)), floorStep);
    std::vector<double> values { 0 };
    // Multiplying by the count instead of adding steps keeps rounding errors from building up.
    while (values.back() < maximum * (1 - 1e-12))
        values.push_back(static_cast<double>(values.size()) * step);
    return values;
}

Frame layout(const std::vector<Sample>& samples, ChartRect bounds, double labelWidth, int desiredTicks,
    double minimumStep)
{
    Frame frame;
    // Half a label's height above the top value and below 0 keeps the labels inside the bounds.
    constexpr double labelMargin = 6;
    frame.plot = { bounds.x, bounds.y + labelMargin, std::max(bounds.width - labelWidth, 0.0),
        std::max(bounds.height - 2 * labelMargin, 0.0) };
    double maximum = 0;
    // Values that are not finite count as 0, as they do in `yOf`.
    for (const Sample& sample : samples)
        maximum = std::max(maximum, std::isfinite(sample.value) ? sample.value : 0.0);
    const std::vector<double> values = axisValues(maximum, desiredTicks, minimumStep);
    const double top = values.back();
    const ChartRect& plot = frame.plot;
    auto yOf = [&](double value) {
        const double clamped = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, top);
        // y grows downwards. In a plot from 6 to 94 with a top of 100, the value 50 lands at 94 -
        // 44 = 50.
        return plot.maxY() - clamped / top * plot.height;
    };
    // Filled before the empty check, so a chart without samples still has its axis.
    for (const double value : values)
        frame.ticks.push_back({ value, yOf(value) });
    if (samples.empty())
        return frame;
    const double first = samples.front().time;
    const double span = samples.back().time - first;
    for (const Sample& sample : samples) {
        const double x = span > 0 ? plot.x + (sample.time - first) / span * plot.width : plot.maxX();
        frame.line.push_back({ x, yOf(sample.value) });
    }
    if (frame.line.size() >= 2) {
        frame.area = frame.line;
        // Bottom right before bottom left, so the outline closes without crossing itself.
        frame.area.push_back({ frame.line.back().x, plot.maxY() });
        frame.area.push_back({ frame.line.front().x, plot.maxY() });
    }
    return frame;
}

} // namespace spacehound::UsageChart
