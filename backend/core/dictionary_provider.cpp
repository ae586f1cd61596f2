#include "backend/core/dictionary_provider.h"

namespace Quorim {

StringDictionaryPtr DictionaryProvider::GetDictionary() {
    {
        std::lock_guard lock(mutex_);
        if (!_dictionaryCache.empty()) {
            auto dictionary = std::move(_dictionaryCache.front());
            _dictionaryCache.pop_front();
            return dictionary;
        }
    }
    return std::make_shared<StringDictionary>(static_cast<size_t>(_defaultCapacity));
}

void DictionaryProvider::ReturnDictionary(StringDictionaryPtr dictionary) {
    if (!dictionary) return;
    dictionary->Clear();
    std::lock_guard lock(mutex_);
    _dictionaryCache.push_back(std::move(dictionary));
}

}  // namespace Quorim
