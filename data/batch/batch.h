#pragma once
// Batch<T>: one stored batch of entries, in the order they were added, with its id (a GUID in 32
// lower-case hex digits) and the number of times it was handed to the processing function.
// Stored as {"itemsToBatch":[...],"id":"...","attempts":n}; each instantiation describes itself to
// the type registry on first use. Threading: a plain value.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/guid.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::BatchProcessor {

template <class T> class BatchManager;

// The open definition "Batch`1" (registered by RegisterBatchTypes).
struct BatchDefinition {};
const rt::TypeInfo& BatchTypeDefinition();

template <class T> class Batch {
public:
    // A new id, no entries, no attempts.
    Batch() : id(NewId()) {}
    // Takes the list as it is.
    Batch(std::vector<T> items, int32_t attemptCount, std::string batchId)
        : itemsToBatch(std::move(items)), id(std::move(batchId)), attempts(attemptCount) {}

    const std::vector<T>& Items() const { return itemsToBatch; }
    int Count() const { return static_cast<int>(itemsToBatch.size()); }
    const std::string& ID() const { return id; }
    int32_t Attempts() const { return attempts; }

    void Add(T item) { itemsToBatch.push_back(std::move(item)); }
    void Add(const std::vector<T>& items) { itemsToBatch.insert(itemsToBatch.end(), items.begin(), items.end()); }
    // Empties the batch and makes it a new one: new id, no attempts.
    void Clear() {
        itemsToBatch.clear();
        id = NewId();
        attempts = 0;
    }

    static std::string NewId() { return rt::Guid::NewGuid().ToString("N"); }

private:
    friend class BatchManager<T>;
    friend struct rt::AutoType<Batch<T>>;

    std::vector<T> itemsToBatch;
    std::string id;
    int32_t attempts = 0;
};

}  // namespace Quorim::BatchProcessor

template <class T> struct rt::AutoType<Quorim::BatchProcessor::Batch<T>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::BatchProcessor::Batch<T>>& b) {
        using B = Quorim::BatchProcessor::Batch<T>;
        b.Constructed(Quorim::BatchProcessor::BatchTypeDefinition(), {&rt::TypeOf<T>()})
            .Serializable()
            .template Field<&B::itemsToBatch>("itemsToBatch")
            .template Field<&B::id>("id")
            .template Field<&B::attempts>("attempts");
    }
};
