/*
 * Keeps the entries in one vector and finds keys by scanning it with a case-blind comparison. Add
 * and Set both look for the key before they append, which keeps keys unique.
 */
#include "backend/core/string_dictionary.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Quorim {
namespace {

bool SameKey(std::string_view a, std::string_view b) {
    // The size test must come first, because this form of std::equal reads as many characters from
    // b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void StringDictionary::Add(std::string key, std::string value) {
    if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    entries_.emplace_back(std::move(key), std::move(value));
}

void StringDictionary::Set(std::string key, std::string value) {
    for (auto& [k, v] : entries_) {
        // A match replaces only the value: setting "content-type" over "Content-Type" keeps the
        // old spelling and position.
        if (SameKey(k, key)) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

const std::string* StringDictionary::Find(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (SameKey(k, key)) return &v;
    return nullptr;
}

bool StringDictionary::Remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameKey(e.first, key); });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

}  // namespace Quorim
