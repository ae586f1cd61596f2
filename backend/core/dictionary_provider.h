#pragma once
// A pool of reusable string-to-string dictionaries (case-insensitive keys, insertion order) for
// request bodies and headers. Oldest idle dictionary first; unbounded, as every dictionary handed
// back is kept. Thread-safe: the idle queue has its own lock.
#include <deque>
#include <mutex>

#include "backend/core/pending_request_list.h"
#include "backend/core/string_dictionary.h"

namespace Quorim {

class DictionaryProvider {
public:
    static constexpr int DEFAULT_CAPACITY = 16;

    // The first argument is the owning client's pending list; the pool does not read it.
    explicit DictionaryProvider(const PendingRequestList* /*requestList*/, int defaultCapacity = DEFAULT_CAPACITY)
        : _defaultCapacity(defaultCapacity > 0 ? defaultCapacity : 0) {}
    DictionaryProvider(const DictionaryProvider&) = delete;
    DictionaryProvider& operator=(const DictionaryProvider&) = delete;

    // An empty dictionary: the oldest idle one, or a new one of the default capacity.
    StringDictionaryPtr GetDictionary();
    // Clears `dictionary` and keeps it for reuse; null is ignored.
    void ReturnDictionary(StringDictionaryPtr dictionary);

private:
    std::mutex mutex_;
    std::deque<StringDictionaryPtr> _dictionaryCache;  // guarded by mutex_
    int _defaultCapacity;
};

}  // namespace Quorim
