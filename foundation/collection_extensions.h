#pragma once
// Static helpers over the standard containers: lists and arrays are std::vector, dictionaries any
// map type with find/emplace/iteration over key-value pairs (the caller's choice of map decides the
// enumeration order), sequences any input range. Where a collection may be absent it is passed by
// pointer and an absent text is an empty optional.
// Bad input raises: std::out_of_range for an index that addresses no item.
// Threading: no locks; each call works on collections the caller owns for the time of the call.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

namespace collection_detail {
template <class T>
concept NullableHandle = std::is_pointer_v<T> || requires(const T& v) {
    static_cast<bool>(v);
    *v;
    v == nullptr;
};

template <class T>
bool IsNull(const T& value) {
    if constexpr (NullableHandle<T>) return value == nullptr;
    else return false;
}

[[noreturn]] inline void ThrowIndex(int index, int count) {
    throw std::out_of_range("Index " + std::to_string(index) + " is out of range for a collection of " +
                            std::to_string(count) + " items");
}

template <class T>
const T& ItemAt(const std::vector<T>& list, int index) {
    const int count = static_cast<int>(list.size());
    if (index < 0 || index >= count) ThrowIndex(index, count);
    return list[static_cast<size_t>(index)];
}
}  // namespace collection_detail

// The element's own text form; an empty (null) element gives the empty text. Numbers and bools use
// the current culture's default text, as their ToString would.
template <class T>
std::string ElementText(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<U, std::string_view>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_same_v<U, bool>) {
        return rt::ToText(value);
    } else if constexpr (std::is_same_v<U, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_floating_point_v<U>) {
        if constexpr (std::is_same_v<U, float>) return rt::ToText(value);
        else return rt::ToText(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return rt::ToText(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<U>) {
        return rt::ToText(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_enum_v<U>) {
        return ElementText(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (collection_detail::NullableHandle<U>) {
        return value == nullptr ? std::string() : ElementText(*value);
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else if constexpr (requires(std::ostream& os) { os << value; }) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        static_assert(sizeof(U) == 0, "ElementText: the element type has no text form");
    }
}

namespace collection_detail {
// "[count]:\n" then one "\t" + element line per element, ",\n" between elements.
template <class T>
std::string SequenceText(const std::vector<T>& items) {
    std::string text = "[" + std::to_string(items.size()) + "]:\n";
    for (size_t i = 0; i < items.size(); ++i) {
        text += '\t';
        text += ElementText(items[i]);
        if (i + 1 < items.size()) text += ",\n";
    }
    return text;
}
}  // namespace collection_detail

namespace ListExtension {

// Items stored under their ids in list order; of two items with the same id the later one stays.
template <class Map = void, class T, class IdGetter>
auto ToDictionary(const std::vector<T>& list, IdGetter&& idGetter) {
    using Key = std::decay_t<std::invoke_result_t<IdGetter&, const T&>>;
    using Result = std::conditional_t<std::is_void_v<Map>, std::unordered_map<Key, T>, Map>;
    Result dictionary;
    if constexpr (requires { dictionary.reserve(size_t{}); }) dictionary.reserve(list.size());
    for (const T& item : list) dictionary.insert_or_assign(idGetter(item), item);
    return dictionary;
}

// Index below 0 gives the first item, above count - 1 the last.
template <class T>
const T& ClampElement(const std::vector<T>& list, int index) {
    const int count = static_cast<int>(list.size());
    return collection_detail::ItemAt(list, index < 0 ? 0 : (index > count - 1 ? count - 1 : index));
}

// The item at index % count, the remainder taking the sign of the index: a negative index with a
// nonzero remainder addresses no item and raises.
template <class T>
const T& LoopElement(const std::vector<T>& list, int index) {
    const int count = static_cast<int>(list.size());
    if (count == 0) collection_detail::ThrowIndex(index, count);
    return collection_detail::ItemAt(list, index % count);
}

// Walks the list forth, then back, then forth: 0 1 2 2 1 0 0 1 2 for three items.
template <class T>
const T& PingPongElement(const std::vector<T>& list, int index) {
    const int count = static_cast<int>(list.size());
    if (count == 0) collection_detail::ThrowIndex(index, count);
    const int q = index / count;
    const int r = index % count;
    return collection_detail::ItemAt(list, q % 2 == 0 ? r : count - 1 - r);
}

template <class T>
bool IsInRange(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

template <class T>
std::string GetString(const std::vector<T>& list) {
    return collection_detail::SequenceText(list);
}
template <class T>
std::optional<std::string> GetString(const std::vector<T>* list) {
    if (!list) return std::nullopt;
    return collection_detail::SequenceText(*list);
}

template <class T>
void Print(const std::vector<T>& list) {
    engine::Debug::Log(GetString(list));
}

// A new list of the first `count` items (all of them when count reaches the list's count).
template <class T>
std::vector<T> GetFirstXItem(const std::vector<T>& list, int count) {
    const size_t n = count <= 0 ? 0 : std::min(list.size(), static_cast<size_t>(count));
    return std::vector<T>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace ListExtension

namespace ArrayExtension {

// The first / last element, or the default value for an empty array.
template <class T>
T First(const std::vector<T>& array) {
    return array.empty() ? T{} : array.front();
}
template <class T>
T Last(const std::vector<T>& array) {
    return array.empty() ? T{} : array.back();
}

template <class T>
std::string GetString(const std::vector<T>& array) {
    return collection_detail::SequenceText(array);
}
template <class T>
std::optional<std::string> GetString(const std::vector<T>* array) {
    return ListExtension::GetString(array);
}

template <class T>
void Print(const std::vector<T>& array) {
    engine::Debug::Log(GetString(array));
}

// First index whose element equals the item; an empty element matches nothing; -1 when none.
template <class T, class U>
int IndexOf(const std::vector<T>& array, const U& item) {
    for (size_t i = 0; i < array.size(); ++i) {
        if (!collection_detail::IsNull(array[i]) && array[i] == item) return static_cast<int>(i);
    }
    return -1;
}

// A new array: the elements of `array` followed by those of `otherArray`.
template <class T>
std::vector<T> AddRange(const std::vector<T>& array, const std::vector<T>& otherArray) {
    std::vector<T> result;
    result.reserve(array.size() + otherArray.size());
    result.insert(result.end(), array.begin(), array.end());
    result.insert(result.end(), otherArray.begin(), otherArray.end());
    return result;
}

}  // namespace ArrayExtension

namespace DictionaryExtensions {

// Copies every entry of `other`, in its order: a missing key is added, a present one is overwritten
// only when `replace` is true.
template <class Map>
void Add(Map& dictionary, const Map& other, bool replace) {
    for (const auto& [key, value] : other) {
        // try_emplace is what every map type here has (OrderedDictionary has no emplace).
        auto [found, added] = dictionary.try_emplace(key, value);
        if (!added && replace) found->second = value;
    }
}

// Every key of every dictionary; a key present in several keeps the value of the earliest one; keys
// in order of first appearance (as far as the map type keeps an order).
template <std::ranges::input_range Dictionaries>
auto Merge(const Dictionaries& dictionaries) {
    std::remove_cvref_t<std::ranges::range_value_t<Dictionaries>> merged;
    for (const auto& dictionary : dictionaries) Add(merged, dictionary, false);
    return merged;
}

// "Directory<" + key type + ", " + value type + "> :" (full type names as the registry prints them),
// then "\nKey : " + key + " - Value : " + value per entry in the dictionary's order.
template <class Map>
    requires(!std::is_pointer_v<Map>)
std::string GetString(const Map& dictionary) {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    std::string text = "Directory<" + rt::TypeOf<Key>().FullName() + ", " + rt::TypeOf<Value>().FullName() + "> :";
    for (const auto& [key, value] : dictionary) {
        text += "\nKey : ";
        text += ElementText(key);
        text += " - Value : ";
        text += ElementText(value);
    }
    return text;
}
template <class Map>
std::optional<std::string> GetString(const Map* dictionary) {
    if (!dictionary) return std::nullopt;
    return GetString(*dictionary);
}

// Empties every list held in the dictionary; keys and list objects stay.
template <class Map>
void DeepClear(Map& dictionary) {
    for (auto& entry : dictionary) {
        auto& list = entry.second;
        if constexpr (collection_detail::NullableHandle<std::remove_cvref_t<decltype(list)>>) {
            if (list != nullptr) list->clear();
        } else {
            list.clear();
        }
    }
}

}  // namespace DictionaryExtensions

namespace IEnumerableExtensions {

// A new list: the source's elements in order, then `newItem`.
template <std::ranges::input_range Sequence, class T>
std::vector<std::ranges::range_value_t<Sequence>> Add(const Sequence& sourceList, const T& newItem) {
    std::vector<std::ranges::range_value_t<Sequence>> result(std::ranges::begin(sourceList),
                                                             std::ranges::end(sourceList));
    result.push_back(newItem);
    return result;
}

}  // namespace IEnumerableExtensions

}  // namespace Quorim
