/*
 * Implements a variant-based value: its type lookup, strict accessors, numeric widening, text
 * form, equality and general conversion. The As methods accept just the stored kind, while the To
 * methods convert within limits and throw when the value doesn't fit their rules. ChangeType sits
 * on top: it settles null, same-type and non-convertible sources first, then picks a helper by the
 * target's type code. The helpers read the value through TryGet and the To methods, and report bad
 * text, range errors and wrong kinds with different exceptions.
 */
#include "platform/runtime/value.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/runtime/number_format.h"
#include "platform/runtime/number_parse.h"
#include "platform/runtime/type_registry.h"

namespace rt {

// The caller must keep the object alive for as long as this value or a copy of it is used, since
// copies share the same ownerless pointer. A null `o` leaves the value default-constructed instead
// of storing an empty pointer.
Value Value::Borrowed(Object* o) {
    Value v;
    // An aliasing pointer with no owner: the value refers to the object without keeping it alive.
    if (o) v.data_ = std::shared_ptr<Object>(std::shared_ptr<Object>(), o);
    return v;
}

bool Value::IsNumber() const {
    Kind k = GetKind();
    // Depends on the order in which Kind is declared: a non-numeric kind placed between Int8 and
    // Double would pass as a number here and in the conversions.
    return k >= Kind::Int8 && k <= Kind::Double;
}

const TypeInfo* Value::Type() const {
    switch (GetKind()) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return &TypeOf<bool>();
        case Kind::Int8: return &TypeOf<std::int8_t>();
        case Kind::UInt8: return &TypeOf<std::uint8_t>();
        case Kind::Int16: return &TypeOf<std::int16_t>();
        case Kind::UInt16: return &TypeOf<std::uint16_t>();
        case Kind::Int32: return &TypeOf<std::int32_t>();
        case Kind::UInt32: return &TypeOf<std::uint32_t>();
        case Kind::Int64: return &TypeOf<std::int64_t>();
        case Kind::UInt64: return &TypeOf<std::uint64_t>();
        case Kind::Float: return &TypeOf<float>();
        case Kind::Double: return &TypeOf<double>();
        case Kind::String: return &TypeOf<std::string>();
        case Kind::Enum: return std::get<EnumValue>(data_).type;
        // The pointer is dereferenced, so a value of kind Object must hold a non-null one.
        case Kind::Object: return &std::get<std::shared_ptr<Object>>(data_)->GetType();
        case Kind::List: return &TypeOf<std::vector<Value>>();
        case Kind::Boxed: return std::get<BoxedValue>(data_).type;
    }
    return nullptr;
}

std::string DescribeValueType(const Value& v) {
    const TypeInfo* t = v.Type();
    // A missing TypeInfo is described as "null" too, so callers can build a message without
    // testing for it.
    return t ? t->FullName() : "null";
}

namespace {
// Turns the null that TryGet gives on a kind mismatch into an exception. The reference returned
// points into the Value itself, so it must not outlive that value or a change of its contents.
template <class T> const T& Strict(const Value& v, const T* p, const TypeInfo& target) {
    if (!p) ThrowInvalidCast(v, target);
    return *p;
}
}  // namespace

bool Value::AsBool() const { return Strict(*this, TryGet<bool>(), TypeOf<bool>()); }
const std::string& Value::AsString() const { return Strict(*this, TryGet<std::string>(), TypeOf<std::string>()); }
const EnumValue& Value::AsEnum() const { return Strict(*this, TryGet<EnumValue>(), TypeOf<EnumBase>()); }
const Value::List& Value::AsList() const { return Strict(*this, TryGet<List>(), TypeOf<List>()); }
const BoxedValue& Value::AsBoxed() const { return Strict(*this, TryGet<BoxedValue>(), TypeOf<Object>()); }
const std::shared_ptr<Object>& Value::AsObject() const {
    // Static because the method returns a reference, which must stay valid after the call; a null
    // value yields this empty pointer rather than an exception.
    static const std::shared_ptr<Object> none;
    if (IsNull()) return none;
    return Strict(*this, TryGet<std::shared_ptr<Object>>(), TypeOf<Object>());
}

std::int64_t Value::ToInt64() const {
    return std::visit(
        [this](const auto& x) -> std::int64_t {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, EnumValue>) {
                return x.value;
            } else if constexpr (std::is_integral_v<X> && !std::is_same_v<X, bool>) {
                // Only this type can exceed the int64 range: 2^63 throws, while 2^63 - 1 passes.
                if constexpr (std::is_same_v<X, std::uint64_t>) {
                    if (x > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                        ThrowInvalidCast(*this, TypeOf<std::int64_t>());
                }
                return static_cast<std::int64_t>(x);
            } else {
                ThrowInvalidCast(*this, TypeOf<std::int64_t>());
            }
        },
        data_);
}

std::uint64_t Value::ToUInt64() const {
    // Read directly first, because ToInt64 would reject values above the int64 maximum that are
    // valid here.
    if (auto* p = TryGet<std::uint64_t>()) return *p;
    std::int64_t v = ToInt64();
    if (v < 0) ThrowInvalidCast(*this, TypeOf<std::uint64_t>());
    return static_cast<std::uint64_t>(v);
}

double Value::ToDouble() const {
    if (auto* f = TryGet<float>()) return *f;
    if (auto* d = TryGet<double>()) return *d;
    // Handled before the ToInt64 fallback, which throws from 2^63 up. Large integers may lose low
    // digits, as a double holds 53 significant bits.
    if (auto* u = TryGet<std::uint64_t>()) return static_cast<double>(*u);
    if (!IsNumber()) ThrowInvalidCast(*this, TypeOf<double>());
    return static_cast<double>(ToInt64());
}

std::string Value::ToString() const {
    return std::visit(
        [this](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<X, bool>) {
                return x ? "True" : "False";
            } else if constexpr (std::is_same_v<X, float> || std::is_same_v<X, double>) {
                return ToText(x);
            } else if constexpr (std::is_integral_v<X>) {
                return ToText(x);
            } else if constexpr (std::is_same_v<X, std::string>) {
                return x;
            } else if constexpr (std::is_same_v<X, EnumValue>) {
                const std::string* name = x.type ? x.type->GetEnumName(x.value) : nullptr;
                // A value without a matching name, or without a type, is written as its number.
                return name ? *name : ToText(x.value);
            } else if constexpr (std::is_same_v<X, std::shared_ptr<Object>>) {
                return x->ToString();
            } else if constexpr (std::is_same_v<X, BoxedValue>) {
                return x.type ? x.type->TextOf(x.data) : std::string();
            } else {
                // Left for lists, which give their type's name and not their elements.
                return Type()->FullName();
            }
        },
        data_);
}

bool Value::operator==(const Value& other) const {
    // Kinds must match exactly, so an Int32 5 and an Int64 5 are unequal. It also ensures that
    // std::get below finds the same alternative in `other`.
    if (data_.index() != other.data_.index()) return false;
    return std::visit(
        [&](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return true;
            else if constexpr (std::is_same_v<X, BoxedValue>)
                return false;  // boxed copies have no general equality
            else
                return x == std::get<X>(other.data_);
        },
        data_);
}

// ---- general conversion ----

bool IsConvertibleType(const TypeInfo& type) {
    return type.IsEnum() || (type.Code() != TypeCode::Other && type.Code() != TypeCode::Object);
}

namespace {

[[noreturn]] void ThrowOverflow(const TypeInfo& target) {
    std::string name = target.Name();
    // Names starting with "I" take "an", as in "an Int32", the rest "a". front() needs a non-empty
    // name.
    throw OverflowException("Value was either too large or too small for " +
                            std::string(name.front() == 'I' ? "an " : "a ") + name + ".");
}

[[noreturn]] void ThrowFormat() { throw FormatException("Input string was not in a correct format."); }

template <class T> Value FromParsed(std::string_view text, const TypeInfo& target) {
    T out{};
    ParseStatus status = ParseNumber(text, out);
    if (status == ParseStatus::Format) ThrowFormat();
    if (status == ParseStatus::Overflow) ThrowOverflow(target);
    return Value(out);
}

// An integer of type T from any convertible value.
template <class T> Value ToInteger(const Value& v, const TypeInfo& target) {
    using L = std::numeric_limits<T>;
    if (auto* s = v.TryGet<std::string>()) return FromParsed<T>(*s, target);
    if (auto* b = v.TryGet<bool>()) return Value(static_cast<T>(*b ? 1 : 0));
    if (v.GetKind() == Value::Kind::Float || v.GetKind() == Value::Kind::Double) {
        // Rounds before the range test, so 2.5 becomes 2 and 3.5 becomes 4; for int8, 127.4 fits
        // as 127 but 127.5 becomes 128 and overflows.
        double d = std::nearbyint(v.ToDouble());  // the default rounding mode is half to even
        // Tested before the cast, as converting an out-of-range double to an integer is undefined.
        // NaN needs its own test because it fails both comparisons. The upper bound is exclusive
        // since the int64 maximum rounds up to 2^63 as a double, which must be refused.
        if (std::isnan(d) || d < static_cast<double>(L::min()) || d >= static_cast<double>(L::max()) + 1.0)
            ThrowOverflow(target);
        return Value(static_cast<T>(d));
    }
    // Taken before ToInt64, which would report a value above the int64 maximum as an invalid cast
    // instead of an overflow.
    if (auto* u = v.TryGet<std::uint64_t>()) {
        if (*u > static_cast<std::uint64_t>(L::max())) ThrowOverflow(target);
        return Value(static_cast<T>(*u));
    }
    if (!v.IsNumber() && !v.TryGet<EnumValue>()) ThrowInvalidCast(v, target);
    std::int64_t i = v.ToInt64();
    if constexpr (L::is_signed) {
        if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max())) ThrowOverflow(target);
    } else {
        // The sign is tested first, as -1 cast to unsigned would turn into a huge number. For
        // uint8, 255 passes and 300 overflows.
        if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())) ThrowOverflow(target);
    }
    return Value(static_cast<T>(i));
}

template <class T> Value ToFloating(const Value& v, const TypeInfo& target) {
    if (auto* s = v.TryGet<std::string>()) return FromParsed<T>(*s, target);
    if (auto* b = v.TryGet<bool>()) return Value(static_cast<T>(*b ? 1 : 0));
    if (!v.IsNumber() && !v.TryGet<EnumValue>()) ThrowInvalidCast(v, target);
    // Going through double lets one range test serve both types. For float, 1e39 becomes infinity;
    // for double the test never holds. NaN and infinities fall through to the plain cast.
    double d = v.ToDouble();
    // Beyond the float range gives an infinity, as the runtime's conversion does.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()) && !std::isinf(d))
        return Value(d > 0 ? std::numeric_limits<T>::infinity() : -std::numeric_limits<T>::infinity());
    return Value(static_cast<T>(d));
}

Value ToBoolean(const Value& v, const TypeInfo& target) {
    if (auto* s = v.TryGet<std::string>()) {
        std::string_view t = *s;
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
        // Only the text is lowered, so `w` must be given in lower case. After trimming, " TRUE "
        // matches "true", while "1" matches neither word and throws.
        auto same = [&](std::string_view w) {
            if (t.size() != w.size()) return false;
            for (std::size_t i = 0; i < t.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(t[i])) != w[i]) return false;
            return true;
        };
        if (same("true")) return Value(true);
        if (same("false")) return Value(false);
        throw FormatException("String was not recognized as a valid Boolean.");
    }
    if (!v.IsNumber()) ThrowInvalidCast(v, target);
    // Everything but zero is true, including NaN, which compares unequal to 0.0.
    return Value(v.ToDouble() != 0.0);
}

}  // namespace

Value ChangeType(const Value& value, const TypeInfo& target) {
    // Must come first, as Type() returns nullptr for null. A target that isn't a value type gets
    // the null back, so it doesn't become the empty text of ToString.
    if (value.IsNull()) {
        if (target.IsValueType()) throw InvalidCastException("Null object cannot be converted to a value type.");
        return value;
    }
    const TypeInfo* from = value.Type();
    // Compares addresses, so it relies on each type having a single TypeInfo.
    if (from == &target || target.Code() == TypeCode::Object) return value;
    // Such sources are never parsed or formatted: they pass unchanged if assignable to the target,
    // else they throw, even when the target is a string.
    if (from && !IsConvertibleType(*from)) {
        if (target.IsAssignableFrom(*from)) return value;
        ThrowInvalidCast(value, target);
    }
    switch (target.Code()) {
        case TypeCode::Boolean: return ToBoolean(value, target);
        case TypeCode::SByte: return ToInteger<std::int8_t>(value, target);
        case TypeCode::Byte: return ToInteger<std::uint8_t>(value, target);
        case TypeCode::Int16: return ToInteger<std::int16_t>(value, target);
        case TypeCode::UInt16: return ToInteger<std::uint16_t>(value, target);
        case TypeCode::Int32: return ToInteger<std::int32_t>(value, target);
        case TypeCode::UInt32: return ToInteger<std::uint32_t>(value, target);
        case TypeCode::Int64: return ToInteger<std::int64_t>(value, target);
        case TypeCode::UInt64: return ToInteger<std::uint64_t>(value, target);
        case TypeCode::Single: return ToFloating<float>(value, target);
        case TypeCode::Double: return ToFloating<double>(value, target);
        case TypeCode::String: return Value(value.ToString());
        default: break;
    }
    // Reached by targets with no case above; the value is returned as it is if its type already
    // fits.
    if (from && target.IsAssignableFrom(*from)) return value;
    ThrowInvalidCast(value, target);
}

}  // namespace rt
