/*
 * Continues a coroutine inside the call, or posts it when another executor must run it.
 */
#include "foundation/engine_operation_extensions.h"

namespace Quorim::detail {

void ResumeOn(std::coroutine_handle<> h, rt::Executor* executor) {
    if (executor && executor != rt::CurrentExecutor()) {
        executor->Post([h] { h.resume(); });
    } else {
        h.resume();
    }
}

}  // namespace Quorim::detail
