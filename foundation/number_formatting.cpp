/*
 * Turns a runtime value into text by switching on its stored kind: numbers are formatted with the
 * invariant culture, and boxed dates go to the two date overloads. Kinds without a case of their
 * own fall back to the value's own ToString.
 */
#include "foundation/number_formatting.h"

#include <any>

#include "platform/runtime/number_format.h"

namespace Quorim {

std::optional<std::string> ObjectExtension::ToStringInvariantCulture(const rt::Value& value) {
    const rt::Culture& inv = rt::Culture::Invariant();
    using K = rt::Value::Kind;
    switch (value.GetKind()) {
        case K::Null: return std::nullopt;
        case K::Float: return rt::ToText(*value.TryGet<float>(), inv);
        case K::Double: return rt::ToText(*value.TryGet<double>(), inv);
        case K::Bool: return rt::ToText(value.AsBool());
        // Signed widths share one 64-bit path and unsigned ones another, so a UInt64 above the
        // Int64 maximum keeps its digits.
        case K::Int8:
        case K::Int16:
        case K::Int32:
        case K::Int64: return rt::ToText(value.ToInt64(), inv);
        case K::UInt8:
        case K::UInt16:
        case K::UInt32:
        case K::UInt64: return rt::ToText(value.ToUInt64(), inv);
        case K::String: return value.AsString();
        case K::Boxed: {
            const std::any& data = value.AsBoxed().data;
            // The pointer form of any_cast gives null on a type mismatch instead of throwing,
            // which lets the checks run in turn.
            if (const auto* dto = std::any_cast<rt::DateTimeOffset>(&data)) return ToStringInvariantCulture(*dto);
            if (const auto* dt = std::any_cast<rt::DateTime>(&data)) return ToStringInvariantCulture(*dt);
            return value.ToString();
        }
        default: return value.ToString();
    }
}

std::string ObjectExtension::ToStringInvariantCulture(const rt::DateTimeOffset& value) {
    return value.ToString(rt::Culture::Invariant());
}

std::string ObjectExtension::ToStringInvariantCulture(const rt::DateTime& value) {
    return value.ToString(rt::Culture::Invariant());
}

}  // namespace Quorim
