/*
 * Picks an easing curve by function code and evaluates it at progress p. Most families are written
 * only as an "in" formula, from which two helpers derive the "out" and "in-out" forms by
 * mirroring; bounce is the exception, written as "out" and mirrored to get "in". Results are not
 * clamped, so the back and elastic curves can leave the range 0 to 1.
 */
#include "foundation/interpolation_easings.h"

#include <cmath>

namespace Quorim {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kBack = 1.70158f;          // overshoot of about 10%
// InOut halves its curve's output, so the larger constant makes BackIn dip about 20%, which ends
// up as about 10%.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Both halves of an in-out curve from its "in" form: the second half mirrors the first.
template <class In>
float InOut(float p, In in) {
    // For the quadratic, p = 0.25 gives 0.125 and p = 0.75 gives 0.875.
    return p < 0.5f ? in(2.0f * p) / 2.0f : 1.0f - in(2.0f - 2.0f * p) / 2.0f;
}
// Runs the "in" curve backwards and upside down: the quadratic at p = 0.5 gives 0.75.
template <class In>
float Out(float p, In in) {
    return 1.0f - in(1.0f - p);
}

float PowIn(float p, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= p;
    return r;
}
float SineIn(float p) { return 1.0f - std::cos(p * kPi / 2.0f); }
// The formula alone would start at 2^-10, about 0.001, so 0 is handled apart.
float ExpoIn(float p) { return p == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (p - 1.0f)); }
float CircIn(float p) { return 1.0f - std::sqrt(1.0f - p * p); }
float ElasticIn(float p, float period) {
    if (p == 0.0f || p == 1.0f) return p;
    // A quarter-period shift puts the sine at -1 when p reaches 1, so the curve arrives at 1.
    const float s = period / 4.0f;
    return -std::pow(2.0f, 10.0f * (p - 1.0f)) * std::sin((p - 1.0f - s) * 2.0f * kPi / period);
}
// Negative early on: with s = kBack, p = 0.5 gives about -0.088.
float BackIn(float p, float s) { return p * p * ((s + 1.0f) * p - s); }
float BounceOut(float p) {
    // k is d squared, so the first arc reaches 1 exactly at p = 1 / d. Each later arc is shifted
    // to its own lowest point and raised so that it meets its neighbour at 1.
    constexpr float k = 7.5625f, d = 2.75f;
    if (p < 1.0f / d) return k * p * p;
    if (p < 2.0f / d) { p -= 1.5f / d; return k * p * p + 0.75f; }
    if (p < 2.5f / d) { p -= 2.25f / d; return k * p * p + 0.9375f; }
    p -= 2.625f / d;
    return k * p * p + 0.984375f;
}
float BounceIn(float p) { return 1.0f - BounceOut(1.0f - p); }
}  // namespace

float Easings::Interpolate(float p, Functions function) {
    // These adapters bind the extra argument, because Out and InOut call their curve with progress
    // alone.
    auto pow = [](int n) { return [n](float x) { return PowIn(x, n); }; };
    auto elastic = [](float period) { return [period](float x) { return ElasticIn(x, period); }; };
    auto back = [](float s) { return [s](float x) { return BackIn(x, s); }; };
    switch (function) {
        case Functions::Linear: return p;
        case Functions::EaseInQuad: return PowIn(p, 2);
        case Functions::EaseOutQuad: return Out(p, pow(2));
        case Functions::EaseInOutQuad: return InOut(p, pow(2));
        case Functions::EaseInCubic: return PowIn(p, 3);
        case Functions::EaseOutCubic: return Out(p, pow(3));
        case Functions::EaseInOutCubic: return InOut(p, pow(3));
        case Functions::EaseInQuart: return PowIn(p, 4);
        case Functions::EaseOutQuart: return Out(p, pow(4));
        case Functions::EaseInOutQuart: return InOut(p, pow(4));
        case Functions::EaseInQuint: return PowIn(p, 5);
        case Functions::EaseOutQuint: return Out(p, pow(5));
        case Functions::EaseInOutQuint: return InOut(p, pow(5));
        case Functions::EaseInSine: return SineIn(p);
        case Functions::EaseOutSine: return Out(p, SineIn);
        case Functions::EaseInOutSine: return InOut(p, SineIn);
        case Functions::EaseInExpo: return ExpoIn(p);
        case Functions::EaseOutExpo: return Out(p, ExpoIn);
        case Functions::EaseInOutExpo: return InOut(p, ExpoIn);
        case Functions::EaseInCirc: return CircIn(p);
        case Functions::EaseOutCirc: return Out(p, CircIn);
        case Functions::EaseInOutCirc: return InOut(p, CircIn);
        case Functions::EaseInElastic: return ElasticIn(p, kElasticPeriod);
        case Functions::EaseOutElastic: return Out(p, elastic(kElasticPeriod));
        case Functions::EaseInOutElastic: return InOut(p, elastic(kElasticInOutPeriod));
        case Functions::EaseInBack: return BackIn(p, kBack);
        case Functions::EaseOutBack: return Out(p, back(kBack));
        case Functions::EaseInOutBack: return InOut(p, back(kBackInOut));
        case Functions::EaseInBounce: return BounceIn(p);
        case Functions::EaseOutBounce: return BounceOut(p);
        case Functions::EaseInOutBounce: return InOut(p, BounceIn);
    }
    // A code outside the listed cases behaves as linear.
    return p;
}

}  // namespace Quorim
