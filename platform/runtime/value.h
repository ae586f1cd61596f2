#pragma once
// Value: a dynamically typed value as reflection passes it around (a boxed "object").
//
// Holds null, a boolean, an integer of any width, a float, a double, a text, an enumeration value
// (its type and integer), an object reference, a list of values, or a boxed copy of any other C++
// value (records, vectors of the engine, dictionaries) tagged with its type.
// Threading: a plain value type; no shared state.

#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/object.h"

namespace rt {

class TypeInfo;

// Errors reflection raises, named after the runtime errors the callers expect.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};
class AmbiguousMatchException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class MissingMethodException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A text that is not a value of the target type, and a number outside the target's range, as
// the general conversion reports them.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class OverflowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct EnumValue {
    const TypeInfo* type = nullptr;
    std::int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

class Value;

// A boxed copy of a value of a registered (or opaque) C++ type.
struct BoxedValue {
    const TypeInfo* type = nullptr;
    std::any data;
};

class Value {
public:
    enum class Kind {
        Null, Bool, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double,
        String, Enum, Object, List, Boxed
    };
    using List = std::vector<Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data_(v) {}
    Value(std::int8_t v) : data_(v) {}
    Value(std::uint8_t v) : data_(v) {}
    Value(std::int16_t v) : data_(v) {}
    Value(std::uint16_t v) : data_(v) {}
    Value(std::int32_t v) : data_(v) {}
    Value(std::uint32_t v) : data_(v) {}
    Value(long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long v) : data_(static_cast<std::uint64_t>(v)) {}
    Value(unsigned long long v) : data_(static_cast<std::uint64_t>(v)) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(EnumValue v) : data_(v) {}
    Value(std::shared_ptr<Object> v) {
        if (v) data_ = std::move(v);
    }
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>>>
    Value(std::shared_ptr<T> v) : Value(std::static_pointer_cast<Object>(std::move(v))) {}
    Value(List v) : data_(std::move(v)) {}
    Value(BoxedValue v) : data_(std::move(v)) {}

    // A reference to an object this value does not keep alive (for raw-pointer fields).
    static Value Borrowed(Object* o);

    Kind GetKind() const { return static_cast<Kind>(data_.index()); }
    bool IsNull() const { return data_.index() == 0; }
    bool IsNumber() const;  // any integer width, float or double
    // The value's runtime type: the matching built-in, the enumeration, the object's dynamic type,
    // the boxed type; "System.Collections.Generic.List`1[System.Object]" for lists; null when null.
    const TypeInfo* Type() const;

    template <class T> const T* TryGet() const { return std::get_if<T>(&data_); }
    template <class T> T* TryGet() { return std::get_if<T>(&data_); }

    // Strict readers: the value must be of that kind (InvalidCastException otherwise).
    bool AsBool() const;
    const std::string& AsString() const;
    const EnumValue& AsEnum() const;
    const std::shared_ptr<Object>& AsObject() const;  // null value gives a null pointer
    const List& AsList() const;
    const BoxedValue& AsBoxed() const;

    // Any integer kind or enumeration as int64 / uint64 (InvalidCastException for others; uint64
    // values above the int64 range throw from ToInt64).
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;
    // Any number kind as double.
    double ToDouble() const;

    // The value's text form as the object's ToString() gives it in the current culture: numbers
    // as their default text, booleans "True"/"False", enumerations by name, null "".
    std::string ToString() const;

    // Same kind and equal content; objects by identity; boxed values never compare equal.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                 std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                 std::string, EnumValue, std::shared_ptr<Object>, List, BoxedValue>
        data_;
};

// The full type name of a value's kind for error texts ("System.Int32", "null").
std::string DescribeValueType(const Value& v);

// Types the general conversion handles: booleans, numbers of every width, texts, enumerations.
bool IsConvertibleType(const TypeInfo& type);

// The general conversion of a value to `target`: numbers to any width (overflow checked, doubles
// rounded half to even), booleans, texts (read and written in the current culture), the same
// enumeration unchanged, numbers from an enumeration's value. A value already of the target type
// passes unchanged, as does any value for "System.Object". Null stays null for reference types.
// Errors: InvalidCastException (no conversion, null to a value type), FormatException (text that
// is not a number/boolean), OverflowException (out of range).
Value ChangeType(const Value& value, const TypeInfo& target);

}  // namespace rt
