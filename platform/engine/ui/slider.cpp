/*
 * Passes value and limit changes through one clamp, round and compare step.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Set(float v, bool notify) {
    // NaN never compares equal, so it would count as a change on each write.
    if (std::isnan(v)) return;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

}  // namespace engine
