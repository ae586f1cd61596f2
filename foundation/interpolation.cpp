/*
 * Maps progress to eased progress through a table of curve functions indexed by the kind's code.
 * The overload taking a parameter block divides time by duration first, and the lerp clamps what
 * comes back, so curves that overshoot are cut off there but not when evaluated directly. Several
 * curves share one formula with a different rate.
 */
#include "foundation/interpolation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Quorim {

namespace {
constexpr float kPi = 3.1415927f;
}

// The table must keep the numeric order of Type, or a kind gets another kind's curve.
float Interpolation::Interpolate(Type type, float t) {
    // Indexed by the kind's code.
    static constexpr float (*kCurves[])(float) = {
        Lin, Sin, Cos, Exp, Smooth, Smoother, Boing, Circle, Swing,
        SwingIn, SwingOut, BounceOut, CircleOut, Exp10Out, Swing4Out, SinOut, Swing8Out, Swing6Out,
    };
    // The unsigned cast turns a negative code into a huge one, so a single comparison rejects both
    // ends.
    const auto code = static_cast<size_t>(static_cast<uint32_t>(type));
    return code < std::size(kCurves) ? kCurves[code](t) : t;
}

float Interpolation::Interpolate(const InterpolationParam& param, float t) {
    return Interpolate(param.type, t / param.duration);
}

float Interpolation::Lerp(float t, float from, float to, const InterpolationParam& param) {
    // With the default parameters, t = 0.05 gives progress 0.5, eased to 0.25, so 10 to 20 yields
    // 12.5.
    return from + (to - from) * std::clamp(Interpolate(param, t), 0.0f, 1.0f);
}

float Interpolation::Lin(float t) { return t; }
float Interpolation::Sin(float t) { return std::sin(t * kPi / 2.0f); }
float Interpolation::SinOut(float t) { return Sin(t); }
float Interpolation::Cos(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float Interpolation::Exp(float t) { return t * t; }
float Interpolation::Smooth(float t) { return Cos(t); }
float Interpolation::Smoother(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }

float Interpolation::Boing(float t) {
    // Above 1 the fractional power below would have a negative base and give NaN.
    t = std::clamp(t, 0.0f, 1.0f);
    const double phase = (2.5 * t * t * t + 0.2) * kPi * t;
    const float w = std::sin(static_cast<float>(phase));
    return ((1.0f - t) * 1.2f + 1.0f) * (t + std::pow(1.0f - t, 2.2f) * w);
}

float Interpolation::Circle(float t) {
    if (t <= 0.5f) {
        const float u = 2.0f * t;
        return (1.0f - std::sqrt(1.0f - u * u)) / 2.0f;
    }
    const float u = 2.0f * (t - 1.0f);
    return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
}

// The circular ease-out: a quarter circle from (0, 0) to (1, 1).
float Interpolation::CircleOut(float t) {
    const float s = t - 1.0f;
    return std::sqrt(1.0f - s * s);
}

// Both halves meet at 0.5; at t = 0.25 the curve dips to -0.125.
float Interpolation::Swing(float t) {
    if (t <= 0.5f) {
        const float u = 2.0f * t;
        return u * u * (4.0f * u - 3.0f) / 2.0f;
    }
    const float u = 2.0f * (t - 1.0f);
    return u * u * (4.0f * u + 3.0f) / 2.0f + 1.0f;
}

float Interpolation::SwingIn(float t) { return 1.0f - SwingOut(t); }
float Interpolation::SwingOut(float t) { return SwingOut(t, 2.0f); }
float Interpolation::SwingOut(float t, float rate) {
    const float s = t - 1.0f;
    // A higher rate overshoots more: rate 2 at t = 0.5 already gives 1.125.
    return s * s * ((rate + 1.0f) * s + rate) + 1.0f;
}
float Interpolation::Swing4Out(float t) { return SwingOut(t, 4.0f); }
float Interpolation::Swing6Out(float t) { return SwingOut(t, 6.0f); }
float Interpolation::Swing8Out(float t) { return SwingOut(t, 8.0f); }

float Interpolation::BounceOut(float t) {
    if (t == 1.0f) return 1.0f;
    // Starts in the middle of the first bounce, where the parabola is at 0. At t = 0.34, a is
    // 0.51, which leaves 0.17 in the second bounce and gives 0.74.
    float a = BOUNCES_WIDTHS[0] / 2.0f + t;
    for (size_t i = 0; i < std::size(BOUNCES_WIDTHS); ++i) {
        const float w = BOUNCES_WIDTHS[i];
        if (a > w) {
            a -= w;
            continue;
        }
        const float u = a / w;
        return 1.0f - 4.0f * BOUNCES_HEIGHTS[i] * u * (1.0f - u);
    }
    // Past the last bounce, from about t = 0.86, the curve rests at 1.
    return 1.0f;
}

float Interpolation::Exp10Out(float t) {
    // Subtracting and rescaling by p makes the curve hit 1 exactly at t = 1 instead of about
    // 0.999.
    const float p = std::pow(2.0f, -10.0f);
    return 1.0f - (std::pow(2.0f, -10.0f * t) - p) / (1.0f - p);
}

}  // namespace Quorim
