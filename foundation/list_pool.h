#pragma once
// Pools of lists and dictionaries: new collections get a preset capacity, returned ones are emptied,
// and GetCopyOf hands out a pooled collection filled from another. Threading: as GenericPool.
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/generic_pool.h"

namespace Quorim {

// Shared by the list and dictionary pools: they differ only in how items are copied in.
template <class C>
class CollectionPool : public GenericPool<C> {
public:
    using typename GenericPool<C>::Item;

    CollectionPool(int defaultCapacity, int initialCapacity)
        : GenericPool<C>(nullptr, initialCapacity), _defaultCapacity(defaultCapacity) {
        if (defaultCapacity < 0) throw std::out_of_range("defaultCapacity must not be negative");
    }

    // An empty pooled collection, holding the items of `source` when it is not null. The caller
    // gives it back with ReturnOne.
    Item GetCopyOf(const C* source) {
        Item copy = this->GetOne();
        if (source) AppendItems(*copy, *source);
        return copy;
    }
    Item GetCopyOf(const C& source) { return GetCopyOf(&source); }

protected:
    Item GetNewInstance() override {
        auto collection = std::make_shared<C>();
        if constexpr (requires { collection->reserve(size_t{}); })
            collection->reserve(static_cast<size_t>(_defaultCapacity));
        return collection;
    }

    Item ClearItem(Item item) override {
        item->clear();
        return item;
    }

private:
    static void AppendItems(C& target, const C& source) {
        if constexpr (requires { target.push_back(*source.begin()); }) {
            target.insert(target.end(), source.begin(), source.end());
        } else {
            target.insert(source.begin(), source.end());  // a key already present keeps its value
        }
    }

    int _defaultCapacity;
};

template <class T>
class ListPool : public CollectionPool<std::vector<T>> {
public:
    ListPool(int defaultCapacity, int initialCapacity)
        : CollectionPool<std::vector<T>>(defaultCapacity, initialCapacity) {}
};

}  // namespace Quorim
