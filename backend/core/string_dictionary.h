#pragma once
// A string-to-string dictionary for request bodies and headers: keys compare without regard to
// case (ASCII, ordinal) and enumerate in insertion order, which is the order a form body and the
// request headers go out in. Not thread-safe: one borrower uses it at a time.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorim {

class StringDictionary {
public:
    using Entry = std::pair<std::string, std::string>;

    explicit StringDictionary(size_t capacity = 0) { entries_.reserve(capacity); }

    // Adds a new key; throws std::invalid_argument when the key is already present (any case).
    void Add(std::string key, std::string value);
    // Sets the value of a key, adding it at the end when absent.
    void Set(std::string key, std::string value);
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // The value of `key`, or null when absent.
    const std::string* Find(std::string_view key) const;
    bool Remove(std::string_view key);
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    size_t Capacity() const { return entries_.capacity(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

using StringDictionaryPtr = std::shared_ptr<StringDictionary>;

}  // namespace Quorim
