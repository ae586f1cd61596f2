#pragma once
// The classic easing equations (quadratic to quintic, sine, exponential, circular, elastic, back and
// bounce, each in, out and in-out), chosen by name and applied to a progress from 0 to 1.
// Stateless; callable from any thread.
#include <cstdint>

namespace Quorim {

class Easings {
public:
    enum class Functions : int32_t {
        Linear,
        EaseInQuad, EaseOutQuad, EaseInOutQuad,
        EaseInCubic, EaseOutCubic, EaseInOutCubic,
        EaseInQuart, EaseOutQuart, EaseInOutQuart,
        EaseInQuint, EaseOutQuint, EaseInOutQuint,
        EaseInSine, EaseOutSine, EaseInOutSine,
        EaseInExpo, EaseOutExpo, EaseInOutExpo,
        EaseInCirc, EaseOutCirc, EaseInOutCirc,
        EaseInElastic, EaseOutElastic, EaseInOutElastic,
        EaseInBack, EaseOutBack, EaseInOutBack,
        EaseInBounce, EaseOutBounce, EaseInOutBounce,
    };

    // The eased progress; a code outside the list gives p unchanged.
    static float Interpolate(float p, Functions function);

    Easings() = delete;
};

}  // namespace Quorim
