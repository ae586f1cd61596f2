#pragma once
// A list of handlers raised together, for events whose subscribers unsubscribe by the id that Add
// returned. Handlers run in subscription order; a handler may add or remove handlers while the
// list is raised (the call goes to the handlers held when it started). Main thread only.
#include <functional>
#include <utility>
#include <vector>

namespace Quorim {

template <class... Args>
class EventHandlers {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(args...);
    }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace Quorim
