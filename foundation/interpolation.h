#pragma once
// Easing curves chosen by a kind code and applied to a progress t (normally 0 to 1), and a lerp that
// clamps the eased progress. Single-precision arithmetic. Stateless; callable from any thread.
#include <cstdint>

namespace Quorim {

class Interpolation {
public:
    enum class Type : int32_t {
        LIN = 0,
        SIN = 1,
        COS = 2,
        EXP = 3,
        SMOOTH = 4,
        SMOOTHER = 5,
        BOING = 6,
        CIRCLE = 7,
        SWING = 8,
        SWING_IN = 9,
        SWING_OUT = 10,
        BOUNCE_OUT = 11,
        CIRCLE_OUT = 12,
        EXP_10_OUT = 13,
        SWING_4_OUT = 14,
        SIN_OUT = 15,
        SWING_8_OUT = 16,
        SWING_6_OUT = 17,
    };

    struct InterpolationParam {
        float duration = 0.1f;
        Type type = Type::EXP;
    };

    static constexpr float BOUNCES_WIDTHS[] = {0.34f, 0.34f, 0.2f, 0.15f};
    static constexpr float BOUNCES_HEIGHTS[] = {1.0f, 0.26f, 0.11f, 0.03f};

    // A kind outside the table gives t unchanged.
    static float Interpolate(Type type, float t);
    static float Interpolate(const InterpolationParam& param, float t);  // t / duration
    // from + (to - from) * the eased value of t / duration, clamped to 0..1.
    static float Lerp(float t, float from, float to, const InterpolationParam& param);

    static float Lin(float t);
    static float Sin(float t);
    static float SinOut(float t);
    static float Cos(float t);
    static float Exp(float t);
    static float Smooth(float t);
    static float Smoother(float t);
    static float Boing(float t);
    static float Circle(float t);
    static float CircleOut(float t);
    static float Swing(float t);
    static float SwingIn(float t);
    static float SwingOut(float t);
    static float SwingOut(float t, float rate);  // s^2 ((rate + 1) s + rate) + 1, s = t - 1
    static float Swing4Out(float t);
    static float Swing6Out(float t);
    static float Swing8Out(float t);
    static float BounceOut(float t);
    static float Exp10Out(float t);

    Interpolation() = delete;
};

}  // namespace Quorim
