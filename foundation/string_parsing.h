#pragma once
// Generic text-to-value conversion for the debug editor's fields: Parse<T> fails on bad text,
// TryParse<T> reports it with false and saturates an out-of-range number to the type's nearest
// limit (300 as a byte gives 255 and true).
//
// Numbers are read in the current culture: integers with leading/trailing white space and a
// leading sign, floating point additionally with a decimal point and an exponent. Other types plug
// in by specialising Quorim::TextConverter<T>.
//
// Threading: stateless; safe on any thread (reads the process-wide culture).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/decimal.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_parse.h"
#include "platform/runtime/type_registry.h"
#include "platform/runtime/value.h"

namespace Quorim {

// How a conversion ended. NotSupported: no converter for the type, or an absent text.
enum class ConversionStatus { Ok, NotSupported, Format, Overflow };

constexpr ConversionStatus FromParseStatus(rt::ParseStatus status) {
    return status == rt::ParseStatus::Ok         ? ConversionStatus::Ok
           : status == rt::ParseStatus::Overflow ? ConversionStatus::Overflow
                                                 : ConversionStatus::Format;
}

// The text converter of T. A specialisation provides
//     static ConversionStatus Convert(std::string_view text, const rt::Culture& culture, T& out);
// and, when out-of-range numbers should saturate, static T MinValue() and static T MaxValue();
// static std::string TypeName() names a type the registry does not know in error messages.
// The primary template converts nothing.
template <class T, class = void>
struct TextConverter {};

template <class T>
struct TextConverter<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static ConversionStatus Convert(std::string_view text, const rt::Culture& culture, T& out) {
        constexpr rt::NumberStyles styles =
            std::is_floating_point_v<T> ? rt::NumberStyles::Float : rt::NumberStyles::Integer;
        return FromParseStatus(rt::ParseNumber(text, out, styles, culture));
    }
    // The most negative and most positive finite values (0 is the minimum of unsigned types).
    static T MinValue() { return std::numeric_limits<T>::lowest(); }
    static T MaxValue() { return std::numeric_limits<T>::max(); }
};

template <>
struct TextConverter<bool> {
    // "True"/"False" in any case, surrounding white space allowed.
    static ConversionStatus Convert(std::string_view text, const rt::Culture& culture, bool& out);
};

template <>
struct TextConverter<Decimal> {
    static ConversionStatus Convert(std::string_view text, const rt::Culture& culture, Decimal& out) {
        return FromParseStatus(Decimal::Parse(text, out, rt::NumberStyles::Number, culture));
    }
    static Decimal MinValue() { return Decimal::MinValue(); }
    static Decimal MaxValue() { return Decimal::MaxValue(); }
    static std::string TypeName() { return "Decimal"; }
};

template <>
struct TextConverter<std::string> {
    static ConversionStatus Convert(std::string_view text, const rt::Culture&, std::string& out) {
        out = std::string(text);
        return ConversionStatus::Ok;
    }
};

namespace detail {
template <class T, class = void>
struct HasConverter : std::false_type {};
template <class T>
struct HasConverter<T, std::void_t<decltype(TextConverter<T>::Convert(std::string_view(), rt::Culture::Invariant(),
                                                                      std::declval<T&>()))>> : std::true_type {};
template <class T, class = void>
struct HasLimits : std::false_type {};
template <class T>
struct HasLimits<T, std::void_t<decltype(TextConverter<T>::MinValue()), decltype(TextConverter<T>::MaxValue())>>
    : std::true_type {};

template <class T, class = void>
struct HasTypeName : std::false_type {};
template <class T>
struct HasTypeName<T, std::void_t<decltype(TextConverter<T>::TypeName())>> : std::true_type {};
template <class T>
std::string TypeNameOf() {
    if constexpr (HasTypeName<T>::value) {
        return TextConverter<T>::TypeName();
    } else {
        return rt::TypeOf<T>().Name();
    }
}

// True when the number text is negative: its sign is read after any leading white space (and may
// trail, as the number styles allow).
bool IsNegativeNumberText(std::string_view text, const rt::Culture& culture);
std::string InvalidValueMessage(std::string_view text, const std::string& typeName);

template <class T>
ConversionStatus Convert(const std::optional<std::string_view>& input, T& out) {
    if constexpr (!HasConverter<T>::value) {
        return ConversionStatus::NotSupported;
    } else {
        if (!input) return ConversionStatus::NotSupported;
        return TextConverter<T>::Convert(*input, rt::Culture::Current(), out);
    }
}
}  // namespace detail

class StringExtensions {
public:
    // The value of `input`; T{} for an absent text or a type without converter. Text that is not a
    // value of T throws rt::FormatException, an out-of-range number rt::OverflowException, both
    // with the message "<text> is not a valid value for <type name>.".
    template <class T>
    static T Parse(const std::optional<std::string_view>& input) {
        T value{};
        if constexpr (detail::HasConverter<T>::value) {
            switch (detail::Convert(input, value)) {
                case ConversionStatus::Ok: return value;
                case ConversionStatus::NotSupported: return T{};
                case ConversionStatus::Format:
                    throw rt::FormatException(detail::InvalidValueMessage(*input, detail::TypeNameOf<T>()));
                case ConversionStatus::Overflow:
                    throw rt::OverflowException(detail::InvalidValueMessage(*input, detail::TypeNameOf<T>()));
            }
        }
        return T{};
    }

    // True with the value; true with the nearest limit for an out-of-range number of a type with
    // limits; false with T{} otherwise (absent or malformed text, no converter, no limits).
    template <class T>
    static bool TryParse(const std::optional<std::string_view>& input, T& result) {
        result = T{};
        T value{};
        switch (detail::Convert(input, value)) {
            case ConversionStatus::Ok:
                result = std::move(value);
                return true;
            case ConversionStatus::Overflow:
                if constexpr (detail::HasLimits<T>::value) {
                    result = detail::IsNegativeNumberText(*input, rt::Culture::Current()) ? TextConverter<T>::MinValue()
                                                                                          : TextConverter<T>::MaxValue();
                    return true;
                } else {
                    return false;
                }
            default:
                return false;
        }
    }
};

}  // namespace Quorim
