#pragma once
// Helpers over registered enumerations (names and values come from the type registry, in its
// order: ascending by value).
//
// StringToEnumCache<T>: a name -> value table built once at construction; read-only afterwards, so
// it may be read from several threads. EnumUtils: stateless; RandomElement draws from the engine's
// global generator (main thread).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/random.h"
#include "platform/runtime/type_registry.h"
#include "platform/runtime/value.h"

namespace Quorim {

class EnumUtils {
public:
    template <class T>
        requires std::is_enum_v<T>
    static std::vector<T> GetValues() {
        std::vector<T> values;
        for (const std::int64_t v : rt::TypeOf<T>().GetEnumValues()) values.push_back(static_cast<T>(v));
        return values;
    }
    template <class T>
        requires std::is_enum_v<T>
    static std::vector<T> GetEnumValues(T /*unused*/) {
        return GetValues<T>();
    }
    template <class T>
        requires std::is_enum_v<T>
    static std::vector<T> GetValuesAsList() {
        return GetValues<T>();
    }
    // The value at index modulo the count (the remainder takes the index's sign). A negative
    // remainder or an enumeration without values throws std::out_of_range.
    template <class T>
        requires std::is_enum_v<T>
    static T LoopElement(int index) {
        const auto values = GetValues<T>();
        return values.at(CheckedIndex(static_cast<std::int64_t>(index) % NonEmptyCount(values.size())));
    }
    template <class T>
        requires std::is_enum_v<T>
    static T RandomElement() {
        const auto values = GetValues<T>();
        return values.at(CheckedIndex(engine::Random::Range(0, NonEmptyCount(values.size()))));
    }
    // Every bit of `flag` is set in `me`; a flag of 0 gives true.
    static bool HasFlag(std::int32_t me, std::int32_t flag) { return (me & flag) == flag; }

private:
    static int NonEmptyCount(std::size_t count) {
        if (count == 0) throw std::out_of_range("The enumeration has no values.");
        return static_cast<int>(count);
    }
    static std::size_t CheckedIndex(std::int64_t index) {
        if (index < 0) throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
        return static_cast<std::size_t>(index);
    }
};

template <class T>
    requires std::is_enum_v<T>
class StringToEnumCache {
public:
    // Keys each value by its name. Two values printing the same name (aliases sharing one value)
    // throw rt::ArgumentException, as a dictionary refuses a duplicate key.
    StringToEnumCache() {
        const rt::TypeInfo& type = rt::TypeOf<T>();
        const auto& values = type.GetEnumValues();
        _cache.reserve(values.size());
        for (const std::int64_t v : values) {
            const std::string* name = type.GetEnumName(v);
            std::string key = name ? *name : std::to_string(v);
            if (!_cache.emplace(key, static_cast<T>(v)).second) {
                throw rt::ArgumentException("An item with the same key has already been added. Key: " + key);
            }
        }
    }

    // Exact, case-sensitive lookup; T{} and false when the name is unknown.
    bool TryGet(std::string_view stringValue, T& enumValue) const {
        const auto it = _cache.find(std::string(stringValue));
        if (it == _cache.end()) {
            enumValue = T{};
            return false;
        }
        enumValue = it->second;
        return true;
    }

private:
    std::unordered_map<std::string, T> _cache;
};

}  // namespace Quorim
