/*
 * Pins the numeric results of two curve libraries, Interpolation and Easings, by sampling them at
 * fixed points and comparing within small tolerances. The tables hold the expected numbers and the
 * loops feed them through the dispatching Interpolate calls, while direct calls such as CircleOut
 * and BounceOut check shape between the samples. Both dispatchers share one fallback: a kind they
 * don't know returns its input unchanged. The tests share only constant data, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/interpolation.h"
#include "foundation/interpolation_easings.h"

namespace {

using Quorim::Easings;
using Quorim::Interpolation;
using Type = Interpolation::Type;

// The start and end values are stored per kind because not every curve rises from 0 to 1: SWING_IN
// runs from 1 down to 0 and dips to -0.125 halfway.
struct CurveCase {
    Type type;
    float at0, atHalf, at1;
};

// Values at 0, 0.5 and 1 for every kind.
const CurveCase kCurves[] = {
    {Type::LIN, 0, 0.5f, 1},
    {Type::SIN, 0, 0.70710677f, 1},
    {Type::COS, 0, 0.29289323f, 1},
    {Type::EXP, 0, 0.25f, 1},
    {Type::SMOOTH, 0, 0.29289323f, 1},
    {Type::SMOOTHER, 0, 0.5f, 1},
    {Type::BOING, 0, 1.0510158f, 1},
    {Type::CIRCLE, 0, 0.5f, 1},
    {Type::SWING, 0, 0.5f, 1},
    {Type::SWING_IN, 1, -0.125f, 0},
    {Type::SWING_OUT, 0, 1.125f, 1},
    {Type::BOUNCE_OUT, 0, 0.9703114f, 1},
    {Type::CIRCLE_OUT, 0, 0.8660254f, 1},
    {Type::EXP_10_OUT, 0, 0.96969694f, 1},
    {Type::SWING_4_OUT, 0, 1.375f, 1},
    {Type::SIN_OUT, 0, 0.70710677f, 1},
    {Type::SWING_8_OUT, 0, 1.875f, 1},
    {Type::SWING_6_OUT, 0, 1.625f, 1},
};

TEST(Interpolation, EveryKindAtZeroHalfAndOne) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.type)));
        EXPECT_NEAR(Interpolation::Interpolate(c.type, 0.0f), c.at0, 1e-5f);
        EXPECT_NEAR(Interpolation::Interpolate(c.type, 0.5f), c.atHalf, 1e-4f);
        EXPECT_NEAR(Interpolation::Interpolate(c.type, 1.0f), c.at1, 1e-5f);
    }
}

TEST(Interpolation, CircleOutIsARealEaseOut) {
    // A quarter circle: finite, rising, ahead of linear in between.
    float previous = 0;
    // Starts at 1, not 0, because the curve is 0 at t = 0 and could not be strictly greater than
    // the initial previous. The comparison with t allows equality since both reach 1 on the last
    // step.
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        const float v = Interpolation::CircleOut(t);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GT(v, previous);
        EXPECT_GE(v, t);
        previous = v;
    }
}

// The curve touches 1 well before the end and falls back again: 1 at 0.17, 0.74 at 0.34, then 1 at
// 0.86. A rising-only check like the one for CircleOut would fail here.
TEST(Interpolation, BounceOutSegments) {
    const struct {
        float t, expected;
    } cases[] = {{0.0f, 0.0f}, {0.17f, 1.0f}, {0.34f, 0.74f}, {0.86f, 1.0f}, {0.95f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(Interpolation::BounceOut(c.t), c.expected, 1e-4f) << c.t;
}

// The rate sets how far the curve overshoots, and the form without a rate equals rate 2. At t =
// 0.5 the table above gives 1.125, 1.375, 1.625 and 1.875 for rates 2, 4, 6 and 8.
TEST(Interpolation, SwingOutRateFormsAndUnknownKinds) {
    for (float t : {0.0f, 0.3f, 0.8f}) {
        EXPECT_FLOAT_EQ(Interpolation::SwingOut(t, 2), Interpolation::SwingOut(t));
        EXPECT_FLOAT_EQ(Interpolation::SwingOut(t, 4), Interpolation::Swing4Out(t));
        EXPECT_FLOAT_EQ(Interpolation::SwingOut(t, 6), Interpolation::Swing6Out(t));
        EXPECT_FLOAT_EQ(Interpolation::SwingOut(t, 8), Interpolation::Swing8Out(t));
    }
    EXPECT_FLOAT_EQ(Interpolation::Interpolate(static_cast<Type>(99), 0.37f), 0.37f);
}

TEST(Interpolation, ParamDividesByDurationAndLerpClamps) {
    const Interpolation::InterpolationParam defaults;
    EXPECT_FLOAT_EQ(defaults.duration, 0.1f);
    EXPECT_EQ(defaults.type, Type::EXP);
    // 0.05 over a duration of 0.1 is progress 0.5, where EXP gives 0.25.
    EXPECT_NEAR(Interpolation::Interpolate(defaults, 0.05f), 0.25f, 1e-6f);

    const Interpolation::InterpolationParam swing{2.0f, Type::SWING_8_OUT};
    const struct {
        float t, expected;
    } cases[] = {{0.0f, 10}, {1.0f, 20}, {2.0f, 20}, {5.0f, 20}, {-1.0f, 10}};
    // At t = 1 the progress is 0.5 and SWING_8_OUT gives 1.875, which unclamped would be 28.75;
    // Lerp holds the result at 20. Negative time stays at 10.
    for (const auto& c : cases) EXPECT_NEAR(Interpolation::Lerp(c.t, 10, 20, swing), c.expected, 1e-4f) << c.t;
}

TEST(Easings, EveryFunctionStartsAtZeroEndsAtOneAndMeetsHalfwayWhenSymmetric) {
    using F = Easings::Functions;
    // Walks the enum by number, so a function is covered only if its value lies between Linear and
    // EaseInOutBounce, and a gap in that range would be tested as well.
    for (int code = static_cast<int>(F::Linear); code <= static_cast<int>(F::EaseInOutBounce); ++code) {
        const auto f = static_cast<F>(code);
        SCOPED_TRACE("function " + std::to_string(code));
        EXPECT_NEAR(Easings::Interpolate(0.0f, f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easings::Interpolate(1.0f, f), 1.0f, 1e-5f);
    }
    // Each In value and its Out partner add up to 1, as the two are mirror images: EaseInBack
    // -0.0876975 and EaseOutBack 1.0876975.
    const struct {
        F f;
        float half;
    } halves[] = {
        {F::Linear, 0.5f},          {F::EaseInQuad, 0.25f},     {F::EaseOutQuad, 0.75f},
        {F::EaseInOutQuad, 0.5f},   {F::EaseInCubic, 0.125f},   {F::EaseOutCubic, 0.875f},
        {F::EaseInOutCubic, 0.5f},  {F::EaseInQuart, 0.0625f},  {F::EaseOutQuart, 0.9375f},
        {F::EaseInOutQuart, 0.5f},  {F::EaseInQuint, 0.03125f}, {F::EaseOutQuint, 0.96875f},
        {F::EaseInOutQuint, 0.5f},  {F::EaseInSine, 0.29289323f}, {F::EaseOutSine, 0.70710677f},
        {F::EaseInOutSine, 0.5f},   {F::EaseInExpo, 0.03125f},  {F::EaseOutExpo, 0.96875f},
        {F::EaseInOutExpo, 0.5f},   {F::EaseInCirc, 0.13397460f}, {F::EaseOutCirc, 0.8660254f},
        {F::EaseInOutCirc, 0.5f},   {F::EaseInBack, -0.0876975f}, {F::EaseOutBack, 1.0876975f},
        {F::EaseInOutBack, 0.5f},   {F::EaseInElastic, -0.015625f}, {F::EaseOutElastic, 1.015625f},
        {F::EaseInOutElastic, 0.5f}, {F::EaseInBounce, 0.234375f}, {F::EaseOutBounce, 0.765625f},
        {F::EaseInOutBounce, 0.5f},
    };
    for (const auto& h : halves)
        EXPECT_NEAR(Easings::Interpolate(0.5f, h.f), h.half, 1e-4f) << static_cast<int>(h.f);
    EXPECT_FLOAT_EQ(Easings::Interpolate(0.3f, static_cast<F>(999)), 0.3f);
}

}  // namespace
