/*
 * Compares and blends colours packed as red, green and blue bytes. luminance() and labOf() first
 * undo the sRGB curve with linear(), because their weights hold for linear light; ratio() and
 * difference() build on them. over() instead mixes the encoded values as they are.
 */
#include "App/ViewCore/Contrast.hpp"

#include <algorithm>
#include <cmath>

namespace spacehound::Contrast {

namespace {

// A shift of 16 picks red, 8 green and 0 blue; bits above these 24 are ignored.
double channel(Rgb colour, int shift)
{
    return static_cast<double>((colour >> shift) & 0xFF) / 255.0;
}

double linear(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l = 0;
    double a = 0;
    double b = 0;
};

// A cube root, with a straight line near black where the root gets too steep. The two meet at
// epsilon: kappa * epsilon is 8, and (8 + 16) / 116 = 6 / 29, its cube root.
double labStep(double ratio)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    return ratio > epsilon ? std::cbrt(ratio) : (kappa * ratio + 16) / 116;
}

Lab labOf(Rgb colour)
{
    const double red = linear(channel(colour, 16));
    const double green = linear(channel(colour, 8));
    const double blue = linear(channel(colour, 0));
    // sRGB to XYZ, relative to the D65 white.
    const double x = (0.4124 * red + 0.3576 * green + 0.1805 * blue) / 0.95047;
    // These weights add up to 1, so white already gives 1 and needs no division, unlike x and z.
    const double y = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
    const double z = (0.0193 * red + 0.1192 * green + 0.9505 * blue) / 1.08883;
    const double fx = labStep(x);
    const double fy = labStep(y);
    const double fz = labStep(z);
    return { 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz) };
}

} // namespace

double luminance(Rgb colour)
{
    return 0.2126 * linear(channel(colour, 16)) + 0.7152 * linear(channel(colour, 8))
        + 0.0722 * linear(channel(colour, 0));
}

double ratio(Rgb first, Rgb second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // Taking the larger over the smaller makes the order of the arguments irrelevant.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb over(Rgb colour, double alpha, Rgb background)
{
    // Keeps each blended channel within 0 to 255; a larger value would spill into the next
    // channel's bits.
    const double amount = std::clamp(alpha, 0.0, 1.0);
    Rgb blended = 0;
    for (const int shift : { 16, 8, 0 }) {
        const double value = channel(colour, shift) * amount + channel(background, shift) * (1 - amount);
        // White at 0.5 over black gives 127.5 per channel, rounded to 128: 0x808080.
        blended |= static_cast<Rgb>(std::lround(value * 255)) << shift;
    }
    return blended;
}

double difference(Rgb first, Rgb second)
{
    const Lab a = labOf(first);
    const Lab b = labOf(second);
    return std::hypot(a.l - b.l, a.a - b.a, a.b - b.b);
}

} // namespace spacehound::Contrast
