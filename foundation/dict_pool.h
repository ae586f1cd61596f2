#pragma once
// Pool of dictionaries (see list_pool.h). The dictionary type is a parameter so that callers
// needing a particular map (an insertion-ordered one, say) pool that type.
#include <unordered_map>

#include "foundation/list_pool.h"

namespace Quorim {

template <class TKey, class TValue, class Map = std::unordered_map<TKey, TValue>>
class DictPool : public CollectionPool<Map> {
public:
    DictPool(int defaultCapacity, int initialCapacity) : CollectionPool<Map>(defaultCapacity, initialCapacity) {}
};

}  // namespace Quorim
