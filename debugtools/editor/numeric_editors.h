/*
 * Turns edits from a text field, a slider or step buttons into a typed number and passes it to
 * ChangeValue. Typing and slider moves both go through OnInputChanged as text, while a button
 * press reads the field again and adds a step; they meet in SetValue, which stores the number and
 * refreshes the controls without raising their events. DisplayValue goes the other way, from a
 * stored value to the controls. The shared state is vars: Build has to fill in the controls before
 * values are shown or edited, and SetupNumerics sets the limits and steps that later edits depend
 * on.
 */
#pragma once
// The numeric value editor: a text field, and as the member's mark asks a slider between limits
// and two step buttons, one generic algorithm over the built-in number types (limits compared in
// single precision, steps that stop at the type's limits). NumericsSerializationBridge receives
// the control events and forwards them. Main thread only.
//
// The built-in numbers travel in rt::Value as themselves, Decimal boxed; NumericTraits hides the
// difference from the generic editor.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "debugtools/editor/editor_cell.h"
#include "debugtools/editor/value_editors.h"
#include "foundation/decimal.h"
#include "foundation/string_parsing.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/slider.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim::InGame::Editor {

template <class T> struct NumericTraits {
    // Signed and floating-point types step down by a negative step; unsigned ones subtract.
    static constexpr bool kNegativeStep = std::is_signed_v<T> || std::is_floating_point_v<T>;
    static std::optional<T> Unbox(const rt::Value& v) {
        if (const auto* p = v.TryGet<rt::detail::Canonical<T>>()) return static_cast<T>(*p);
        return std::nullopt;
    }
    // The value as a float through the general conversion (which may refuse it).
    static float ToFloat(T value) { return rt::ValueCast<float>(rt::ChangeType(rt::ToValue(value), rt::TypeOf<float>())); }
    // The value in single precision, for the range comparisons.
    static float Single(T value) { return static_cast<float>(value); }
    // a + b without wrapping: a result beyond T's limits stops at the nearer one.
    static T SaturatingAdd(T a, T b, bool subtract) {
        T sum{};
        if constexpr (std::is_integral_v<T>) {
            const bool over = subtract ? __builtin_sub_overflow(a, b, &sum) : __builtin_add_overflow(a, b, &sum);
            // The direction of the overflow picks the limit. For uint8_t, 250 + 10 stops at 255
            // and 5 - 10 at 0; for int8_t, -120 + -10 stops at -128. DecreaseShifter subtracts
            // only for unsigned types, where the result can only overflow downwards.
            if (over) sum = !subtract && b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
        } else {
            sum = subtract ? a - b : a + b;
            // Floating-point sums overflow to infinity instead of wrapping, so infinity is
            // replaced by the largest finite value of the same sign. NaN passes through.
            if (std::isinf(sum)) sum = sum > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
        }
        return sum;
    }
    // A parameter row's text as a value of the parameter's type; none when it does not convert.
    static std::optional<T> FromParameterText(const std::string& text, const rt::TypeInfo& type) {
        // A failed conversion becomes an empty result, which makes OnInputChanged drop the edit
        // quietly instead of logging an exception.
        try {
            return rt::ValueCast<T>(rt::ChangeType(rt::Value(text), type));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

template <> struct NumericTraits<Decimal> {
    static constexpr bool kNegativeStep = true;
    static std::optional<Decimal> Unbox(const rt::Value& v) {
        // Two checks are needed: the value must be boxed, and the box must hold a Decimal. The
        // pointer form of any_cast returns null on another type instead of throwing.
        if (const auto* p = v.TryGet<rt::BoxedValue>())
            if (const auto* d = std::any_cast<Decimal>(&p->data)) return *d;
        return std::nullopt;
    }
    static float ToFloat(const Decimal& value) { return static_cast<float>(value.ToDouble()); }
    static float Single(const Decimal& value) { return ToFloat(value); }
    static Decimal SaturatingAdd(const Decimal& a, const Decimal& b, bool subtract) {
        // Decimal arithmetic reports overflow by throwing. The sign of the effective step then
        // picks the limit, so subtracting a negative step that overflows ends at MaxValue.
        try {
            return subtract ? a - b : a + b;
        } catch (const rt::OverflowException&) {
            return (subtract ? -b : b) > Decimal() ? Decimal::MaxValue() : Decimal::MinValue();
        }
    }
    // The general conversion knows no decimals: the text is read in the current culture.
    static std::optional<Decimal> FromParameterText(const std::string& text, const rt::TypeInfo&) {
        Decimal d;
        if (Decimal::Parse(text, d) != rt::ParseStatus::Ok) return std::nullopt;
        return d;
    }
};

// The control pointers are null until BuildControls has run. The rest is filled in by
// SetupNumerics from the member's attribute.
struct NumericsSerializationVars {
    engine::InputField* inputField = nullptr;
    engine::Slider* slider = nullptr;
    engine::GameObject* sliderContent = nullptr;
    // min and max count only while their flag is set; ClampValue ignores a limit whose flag is
    // off.
    bool useMin = false, useMax = false, useSlider = false;
    float min = std::numeric_limits<float>::lowest();
    float max = std::numeric_limits<float>::max();
    bool useShifter = false;
    float shifterValue = 1;
    engine::GameObject* shifterContent = nullptr;
    engine::Button* shifterPlusButton = nullptr;
    engine::Button* shifterMinusButton = nullptr;
    bool handleShrunk = false;  // the slider handle's favourites-panel look
};

// Holds what does not depend on the number type, so BuildControls and the bridge can work with an
// editor without knowing its T.
class BaseNumericsSerialization : public TypeSerialization {
public:
    NumericsSerializationVars vars;
    virtual void SetupNumerics(const ParentEditableExposeAttribute* attribute) = 0;
    virtual void OnSliderInputChanged(float value) = 0;
    virtual void OnInputChanged(const std::string& text) = 0;
    virtual void IncreaseShifter() = 0;
    virtual void DecreaseShifter() = 0;

protected:
    // The controls, made in code in place of the editor template.
    void BuildControls();
};

template <class T> class NumericsSerialization : public BaseNumericsSerialization {
public:
    // The step converted to T once in SetupNumerics, so a button press does not parse it again.
    // The negative one stays zero for unsigned types, which do not use it.
    T shifterTValue{};
    T shifterTNegativeValue{};

    void Build() override { BuildControls(); }
    void Setup() override {}
    // Overridable limits of the type. SetupNumerics narrows the attribute's range with them, so a
    // limit wider than the type is pulled in.
    virtual T defaultMin() const { return TextConverter<T>::MinValue(); }
    virtual T defaultMax() const { return TextConverter<T>::MaxValue(); }
    virtual bool WholeNumbers() const { return std::is_integral_v<T>; }

    void SetupNumerics(const ParentEditableExposeAttribute* a) override {
        // A default attribute stands in for a missing one, so the code below needs no null checks.
        // It lives only for this call, so the pointer must not be kept.
        const ExposeFieldAttribute defaults;
        if (!a) a = &defaults;
        vars.useSlider = a->Slider;
        // A slider needs two ends, so it turns both limits on even when the attribute leaves them
        // open. An attribute Min still at the float's lowest value then gives way to defaultMin(),
        // while a Min of 10 over a defaultMin() of 0 stays 10.
        vars.useMin = vars.useSlider || a->Min > std::numeric_limits<float>::lowest();
        if (vars.useMin) vars.min = std::max(a->Min, NumericTraits<T>::Single(defaultMin()));
        vars.useMax = vars.useSlider || a->Max < std::numeric_limits<float>::max();
        if (vars.useMax) vars.max = std::min(a->Max, NumericTraits<T>::Single(defaultMax()));
        // The limits are already stored here, so ClampValue works without a slider; the control
        // and step set-up below is skipped.
        if (!vars.slider) return;
        if (vars.sliderContent) vars.sliderContent->SetActive(vars.useSlider);
        if (vars.useSlider) {
            vars.slider->set_minValue(vars.min);
            vars.slider->set_maxValue(vars.max);
            vars.slider->set_wholeNumbers(WholeNumbers());
            vars.handleShrunk = cell && cell->isInFavoriteView;
        }
        vars.useShifter = a->Shifter;
        if (vars.shifterContent) vars.shifterContent->SetActive(vars.useShifter);
        if (vars.useShifter) {
            vars.shifterValue = a->ShifterValue;
            // The step is parsed without the range clamp because it is a difference, not a value:
            // with a minimum of 10, clamping would turn a step of 1 into 10. Text that does not
            // parse as T is logged and gives a step of zero.
            const std::string text = rt::Value(vars.shifterValue).ToString();
            if (!GetValueUnclamped(text, shifterTValue)) shifterTValue = T{};
            // The minus sign is put in front of the step's text, so "2" also yields "-2". Unsigned
            // types cannot hold that and subtract shifterTValue instead.
            if constexpr (NumericTraits<T>::kNegativeStep)
                if (!GetValueUnclamped("-" + text, shifterTNegativeValue)) shifterTNegativeValue = T{};
        }
        if (vars.inputField && cell && cell->isInFavoriteView && (vars.useSlider || vars.useShifter))
            vars.inputField->resizeTextForBestFit = true;
    }

    // Shows a stored value without raising change events, so displaying it does not count as an
    // edit. A value of another type is logged and leaves the controls as they were.
    void DisplayValue(const rt::Value& value) override {
        const std::optional<T> v = NumericTraits<T>::Unbox(value);
        if (!v) {
            engine::Debug::LogWarning("Unable to cast `" + value.ToString() + "` to " + rt::TypeOf<T>().FullName());
            return;
        }
        const std::string text = value.ToString();
        if (vars.inputField->text() != text) vars.inputField->SetTextWithoutNotify(text);
        // The slider's present position is the fallback, so a failed conversion leaves it where it
        // is.
        if (vars.useSlider && vars.slider) vars.slider->SetValueWithoutNotify(GetFloatValue(*v, vars.slider->value()));
    }

    void OnInputChanged(const std::string& typed) override {
        std::string text = typed;
        // A cleared field counts as zero and shows it. This also guarantees that text.back() below
        // has a character to read.
        if (text.empty()) {
            text = "0";
            vars.inputField->SetTextWithoutNotify(text);
        }
        // Half-typed numbers such as "-" or "12." are left alone; storing them now would rewrite
        // the field while the user is still typing.
        if (text == "-" || text.back() == '.') return;
        try {
            T value{};
            // A parameter row converts to the parameter's own type and skips the range clamp;
            // other values are parsed as T and clamped. With a maximum of 100, typing 150 into an
            // ordinary field stores 100, and SetValue puts 100 back in the field.
            if (cell && cell->parameterValue) {
                const rt::TypeInfo* type = cell->parameterValue->Type();
                std::optional<T> converted = NumericTraits<T>::FromParameterText(text, type ? *type : rt::TypeOf<T>());
                if (!converted) return;  // not a value of the parameter's type: the edit is dropped
                value = *converted;
            } else if (!GetValue(text, value)) {
                return;
            }
            // No second clamp: GetValue has already applied it, and a parameter's value is stored
            // as converted.
            SetValue(value, false);
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }

    // Going through text gives slider moves the same parsing, parameter handling and clamping as
    // typing.
    void OnSliderInputChanged(float value) override { OnInputChanged(rt::Value(value).ToString()); }
    void IncreaseShifter() override { ChangeShifter(shifterTValue, false); }
    // Signed, floating-point and decimal types add the prepared negative step; unsigned types take
    // away the positive one.
    void DecreaseShifter() override {
        if constexpr (NumericTraits<T>::kNegativeStep)
            ChangeShifter(shifterTNegativeValue, false);
        else
            ChangeShifter(shifterTValue, true);
    }

    void SetReadOnly(bool readOnly) override {
        for (engine::Selectable* s : {static_cast<engine::Selectable*>(vars.inputField), static_cast<engine::Selectable*>(vars.slider),
                                      static_cast<engine::Selectable*>(vars.shifterPlusButton),
                                      static_cast<engine::Selectable*>(vars.shifterMinusButton)}) {
            if (!s) continue;
            s->interactable = !readOnly;
            // BuildControls made the handle the slider's graphic, so it takes the text colour,
            // while the other controls take the background colour.
            if (readOnly && s->targetGraphic)
                s->targetGraphic->color = s == vars.slider ? readOnlyTextcolor : readOnlyBgColor;
        }
        if (readOnly && vars.inputField && vars.inputField->textComponent) vars.inputField->textComponent->color = readOnlyTextcolor;
    }

    // Text to T (out-of-range numbers saturate), then the range clamp; the parse error is logged.
    bool GetValue(const std::string& text, T& out) {
        if (!GetValueUnclamped(text, out)) return false;
        out = ClampValue(out);
        return true;
    }
    // The value as a float; a failed conversion is logged and gives the fallback.
    static float GetFloatValue(T value, float fallback) {
        try {
            return NumericTraits<T>::ToFloat(value);
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
            return fallback;
        }
    }
    // The limits are inclusive, and a value inside them is returned untouched, without a trip
    // through float. The comparison has float's precision: 16777217 compares as 16777216 and so
    // passes a maximum of 16777216. NaN fails both tests and is returned as it is.
    T ClampValue(T value) const {
        const float f = NumericTraits<T>::Single(value);
        if (vars.useMin && f < vars.min) return StringExtensions::Parse<T>(rt::Value(vars.min).ToString());
        if (vars.useMax && f > vars.max) return StringExtensions::Parse<T>(rt::Value(vars.max).ToString());
        return value;
    }
    void SetValue(T value, bool clamp) {
        if (clamp) value = ClampValue(value);
        // The value is stored before the controls are refreshed. If storing throws, they keep
        // their old content and the catch in OnInputChanged or ChangeShifter logs the error.
        ChangeValue(rt::ToValue(value));
        vars.inputField->SetTextWithoutNotify(rt::ToValue(value).ToString());
        if (vars.useSlider && vars.slider) vars.slider->SetValueWithoutNotify(GetFloatValue(value, vars.slider->value()));
    }

private:
    // On failure out is reset to zero, not left at its earlier value, so callers must check the
    // result before using it.
    bool GetValueUnclamped(const std::string& text, T& out) {
        if (StringExtensions::TryParse<T>(text, out)) return true;
        engine::Debug::LogError("Couldn't parse '" + text + "' to " + rt::TypeOf<T>().FullName());
        out = T{};
        return false;
    }
    // Adds (or, for `subtract`, takes away) the step without wrapping: a result beyond T's
    // limits stops there; then the range clamp.
    void ChangeShifter(T step, bool subtract) {
        try {
            T current{};
            // The starting point is the field's text, clamped before the step is added: with a
            // minimum of 10, a text of 3 and a step of 1, the result is 11. Text that does not
            // parse ends the press without a change.
            if (!GetValue(vars.inputField->text(), current)) return;
            // Clamped again, because the step can carry a value that was in range past a limit.
            SetValue(NumericTraits<T>::SaturatingAdd(current, step, subtract), true);
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }
};

// Named component types that MakeNumeric can add and name objects after. Their behaviour comes
// entirely from the template argument.
class ByteSerialization : public NumericsSerialization<std::uint8_t> {};
class SbyteSerialization : public NumericsSerialization<std::int8_t> {};
class ShortSerialization : public NumericsSerialization<std::int16_t> {};
class UshortSerialization : public NumericsSerialization<std::uint16_t> {};
class IntSerialization : public NumericsSerialization<std::int32_t> {};
class UintSerialization : public NumericsSerialization<std::uint32_t> {};
class LongSerialization : public NumericsSerialization<std::int64_t> {};
class UlongSerialization : public NumericsSerialization<std::uint64_t> {};
class FloatSerialization : public NumericsSerialization<float> {};
class DoubleSerialization : public NumericsSerialization<double> {};
class DecimalSerialization : public NumericsSerialization<Decimal> {};

// Forwards the control events to the numeric editor on the same object.
class NumericsSerializationBridge : public engine::Behaviour {
public:
    // MakeNumeric sets this directly; Start looks it up only when it is still null. The forwarders
    // below use it unchecked, so it must be set before an event arrives.
    BaseNumericsSerialization* numericsSerialization = nullptr;
    void Start() override {
        if (!numericsSerialization) numericsSerialization = gameObject()->GetComponent<BaseNumericsSerialization>();
    }
    // BuildControls already connects its controls to the editor. Connecting the same events to
    // these forwarders as well would apply a button press twice.
    void OnInputChanged(const std::string& text) { numericsSerialization->OnInputChanged(text); }
    void OnSliderInputChanged(float v) { numericsSerialization->OnSliderInputChanged(v); }
    void IncreaseShifter() { numericsSerialization->IncreaseShifter(); }
    void DecreaseShifter() { numericsSerialization->DecreaseShifter(); }
};

// Gives a factory that puts the editor on a new child object of the holder, named after the editor
// type. SetupNumerics is left to the caller, so slider and step buttons are still hidden on
// return.
template <class E> EditorFactory MakeNumeric() {
    return [](engine::GameObject* holder) -> TypeSerialization* {
        engine::GameObject* go = engine::GameObject::Create(rt::TypeOf<E>().Name(), holder->transform());
        E* editor = go->template AddComponent<E>();
        // Build creates the controls, so it has to run before the editor is handed out.
        editor->Build();
        go->template AddComponent<NumericsSerializationBridge>()->numericsSerialization = editor;
        return editor;
    };
}

}  // namespace Quorim::InGame::Editor
