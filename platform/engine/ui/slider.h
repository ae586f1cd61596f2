#pragma once
// engine::Slider: a value between minValue and maxValue (rounded to whole numbers when
// wholeNumbers is set). Every write is clamped and rounded; a write that changes the value raises
// onValueChanged (SetValueWithoutNotify does not). Changing the limits or wholeNumbers re-applies
// them to the value. Main thread only.
#include "platform/engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    void set_minValue(float v) { min_ = v; Set(value_, true); }
    float maxValue() const { return max_; }
    void set_maxValue(float v) { max_ = v; Set(value_, true); }
    bool wholeNumbers() const { return whole_; }
    void set_wholeNumbers(bool w) { whole_ = w; Set(value_, true); }

    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const { return Mathf::InverseLerp(min_, max_, value_); }
    void set_normalizedValue(float t) { set_value(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t))); }

private:
    void Set(float v, bool notify);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
