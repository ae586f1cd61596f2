#pragma once
// Thread-safe pool of reusable objects: a last-in first-out stack of idle objects behind one lock.
// GetOne pops the most recently returned object, or makes a new one when none is idle; ReturnOne
// clears the object on the returning thread (outside the lock, so no other thread sees it half
// cleared) and pushes it back. Nothing tracks the objects handed out: returning one twice stores it
// twice, and there is no bound on idle objects.
// Threading: GetOne and ReturnOne may be called from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quorim {

struct PoolingVersion {
    static constexpr const char Version[] = "3.1.2";
};

template <class T>
class GenericPool {
public:
    using Item = std::shared_ptr<T>;
    // Prepares a returned object for reuse and gives the object to keep (normally the same one).
    using ClearingMethod = std::function<Item(Item)>;

    GenericPool(ClearingMethod clearingMethod, int initialCapacity)
        : _clearingMethod(std::move(clearingMethod)) {
        if (initialCapacity < 0) throw std::out_of_range("initialCapacity must not be negative");
        _pool.reserve(static_cast<size_t>(initialCapacity));
    }
    virtual ~GenericPool() = default;
    GenericPool(const GenericPool&) = delete;
    GenericPool& operator=(const GenericPool&) = delete;

    // Never fails for lack of objects; an error of GetNewInstance reaches the caller.
    Item GetOne() {
        std::lock_guard lock(_mutex);
        if (_pool.empty()) return GetNewInstance();
        Item item = std::move(_pool.back());
        _pool.pop_back();
        return item;
    }

    // A null item is ignored.
    void ReturnOne(Item item) {
        if (!item) return;
        Item kept = ClearItem(std::move(item));
        if (!kept) return;  // a clearing step that keeps nothing leaves nothing to pool
        std::lock_guard lock(_mutex);
        _pool.push_back(std::move(kept));
    }

protected:
    // Called under the pool's lock when no object is idle.
    virtual Item GetNewInstance() {
        if constexpr (std::is_default_constructible_v<T>) {
            return std::make_shared<T>();
        } else {
            throw std::logic_error("GenericPool: the pooled type has no parameterless constructor");
        }
    }

    virtual Item ClearItem(Item item) {
        return _clearingMethod ? _clearingMethod(std::move(item)) : item;
    }

private:
    ClearingMethod _clearingMethod;
    std::mutex _mutex;
    std::vector<Item> _pool;
};

}  // namespace Quorim
