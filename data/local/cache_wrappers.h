#pragma once
// The wrapper records the local store writes around stored values, through the plain-object JSON
// serializer in its compact form:
//   Cache<T>                     {"value":<T>}
//   DictionaryCache<TKey,TValue> {"keys":[...],"values":[...]}, pairs in the dictionary's order
//   TempCache<T>                 {"value":<T>,"date":<ms>} (kept for stored data; the store itself
//                                never writes it)
// Each instantiation describes itself to the type registry on first use.
// Threading: plain values.
#include <cstdint>
#include <utility>

#include "platform/runtime/type_registry.h"

namespace Quorim::DataCacheLocalNS {

// Open definitions, named as nested types of the store.
struct CacheDefinition {};
struct DictionaryCacheDefinition {};
struct TempCacheDefinition {};

template <class T> struct Cache {
    T value{};
    Cache() = default;
    explicit Cache(T v) : value(std::move(v)) {}
};

template <class TKey, class TValue> struct DictionaryCache {
    rt::Array<TKey> keys;
    rt::Array<TValue> values;

    DictionaryCache() = default;
    template <class Map> explicit DictionaryCache(const Map& dictionary) {
        keys.reserve(dictionary.size());
        values.reserve(dictionary.size());
        for (const auto& [k, v] : dictionary) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // A repeated key keeps the later value. Keys without a value (a damaged text) are left out.
    template <class Map> Map dict() const {
        Map out;
        const std::size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (std::size_t i = 0; i < n; ++i) out.insert_or_assign(keys[i], values[i]);
        return out;
    }
    bool IsComplete() const { return values.size() >= keys.size(); }
};

template <class T> struct TempCache {
    T value{};
    std::int64_t date = 0;
    TempCache() = default;
    TempCache(T v, std::int64_t d) : value(std::move(v)), date(d) {}
};

}  // namespace Quorim::DataCacheLocalNS

template <class T> struct rt::AutoType<Quorim::DataCacheLocalNS::Cache<T>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::DataCacheLocalNS::Cache<T>>& b) {
        b.Constructed(rt::TypeOf<Quorim::DataCacheLocalNS::CacheDefinition>(), {&rt::TypeOf<T>()})
            .Serializable()
            .template Field<&Quorim::DataCacheLocalNS::Cache<T>::value>("value");
    }
};
template <class K, class V> struct rt::AutoType<Quorim::DataCacheLocalNS::DictionaryCache<K, V>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::DataCacheLocalNS::DictionaryCache<K, V>>& b) {
        using D = Quorim::DataCacheLocalNS::DictionaryCache<K, V>;
        b.Constructed(rt::TypeOf<Quorim::DataCacheLocalNS::DictionaryCacheDefinition>(),
                      {&rt::TypeOf<K>(), &rt::TypeOf<V>()})
            .Serializable()
            .template Field<&D::keys>("keys")
            .template Field<&D::values>("values");
    }
};
template <class T> struct rt::AutoType<Quorim::DataCacheLocalNS::TempCache<T>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::DataCacheLocalNS::TempCache<T>>& b) {
        using C = Quorim::DataCacheLocalNS::TempCache<T>;
        b.Constructed(rt::TypeOf<Quorim::DataCacheLocalNS::TempCacheDefinition>(), {&rt::TypeOf<T>()})
            .Serializable()
            .template Field<&C::value>("value")
            .template Field<&C::date>("date");
    }
};
