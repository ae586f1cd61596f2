#pragma once
// MulticastAction: a parameterless callback list that callers add handlers to. The same handler
// may be added more than once (it then runs as often); Remove takes out its first copy. Handlers
// made from a member function compare equal for the same object and function; a plain callable
// is equal only to itself. Main thread only.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "services/core/service_event.h"

namespace Quorim {

class MulticastAction {
public:
    using Handler = ServiceEventHandler;
    // A plain callable gets an identity of its own.
    static Handler Make(std::function<void()> fn) {
        static std::atomic<long long> next{1};
        return Handler(nullptr, "#" + std::to_string(next++), std::move(fn));
    }
    void Add(Handler h) { handlers_.push_back(std::move(h)); }
    Handler Add(std::function<void()> fn) {
        Handler h = Make(std::move(fn));
        handlers_.push_back(h);
        return h;
    }
    void Remove(const Handler& h) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (*it == h) {
                handlers_.erase(it);
                return;
            }
    }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }
    void Invoke() const {
        auto copy = handlers_;
        for (auto& h : copy) h();
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace Quorim
