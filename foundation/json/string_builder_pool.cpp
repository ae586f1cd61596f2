#include "foundation/json/string_builder_pool.h"

#include <deque>
#include <mutex>

namespace Quorim {
namespace {

struct Pool {
    std::mutex mutex;
    std::deque<std::string> queue;
};

Pool& Instance() {
    static Pool* pool = new Pool();  // never destroyed: builders may be returned during exit
    return *pool;
}

// One builder kept by each thread in front of the shared queue, so that a thread writing or
// parsing one text after another takes no lock. `t_SlotGone` is left trivially destructible, so a
// builder returned while the thread's objects are destroyed still sees that the slot is gone.
thread_local bool t_SlotGone = false;
struct LocalSlot {
    std::string builder;
    bool full = false;
    ~LocalSlot() { t_SlotGone = true; }
};
thread_local LocalSlot t_Slot;

}  // namespace

std::string StringBuilderPool::Take() {
    if (!t_SlotGone && t_Slot.full) {
        t_Slot.full = false;
        return std::move(t_Slot.builder);
    }
    Pool& pool = Instance();
    std::lock_guard lock(pool.mutex);
    if (pool.queue.empty()) return {};
    std::string builder = std::move(pool.queue.front());
    pool.queue.pop_front();
    return builder;
}

void StringBuilderPool::Return(std::string&& builder) {
    builder.clear();
    if (!t_SlotGone && !t_Slot.full) {
        t_Slot.builder = std::move(builder);
        t_Slot.full = true;
        return;
    }
    Pool& pool = Instance();
    std::lock_guard lock(pool.mutex);
    pool.queue.push_back(std::move(builder));
}

}  // namespace Quorim
