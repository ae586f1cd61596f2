#pragma once
// OrderedDictionary: a key-to-value map that enumerates its entries in insertion order.
//
// Assigning to a key already present keeps its place; erasing an entry closes the gap, so later
// entries keep their relative order. Lookups go through a hash index; entries live contiguously.
// Fits DictPool (clear, reserve, range insert that keeps present keys).
//
// Threading: a plain value type; callers guard shared instances.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorim {

template <class K, class V, class Hash = std::hash<K>>
class OrderedDictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using size_type = std::size_t;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<value_type> entries) {
        for (const auto& e : entries) insert_or_assign(e.first, e.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    size_type size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(size_type n) {
        entries_.reserve(n);
        index_.reserve(n);
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    bool contains(const K& key) const { return index_.count(key) != 0; }
    iterator find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    V& at(const K& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedDictionary: key not found");
        return it->second;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedDictionary: key not found");
        return it->second;
    }
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    // Appends when absent; a present key keeps its value. True when appended.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        if (auto it = find(key); it != end()) return {it, false};
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        return {entries_.end() - 1, true};
    }
    // Appends when absent, otherwise replaces the value in place. True when appended.
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        if (auto it = find(key); it != end()) {
            it->second = std::forward<M>(value);
            return {it, false};
        }
        return try_emplace(key, std::forward<M>(value));
    }
    std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) try_emplace(first->first, first->second);
    }

    // Number of entries removed (0 or 1).
    size_type erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return 0;
        const size_type at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_type i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return 1;
    }

    bool operator==(const OrderedDictionary& other) const { return entries_ == other.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, size_type, Hash> index_;
};

}  // namespace Quorim
