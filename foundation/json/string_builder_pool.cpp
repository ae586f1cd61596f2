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

}  // namespace

std::string StringBuilderPool::Take() {
    Pool& pool = Instance();
    std::lock_guard lock(pool.mutex);
    if (pool.queue.empty()) return {};
    std::string builder = std::move(pool.queue.front());
    pool.queue.pop_front();
    return builder;
}

void StringBuilderPool::Return(std::string&& builder) {
    builder.clear();
    Pool& pool = Instance();
    std::lock_guard lock(pool.mutex);
    pool.queue.push_back(std::move(builder));
}

}  // namespace Quorim
