#pragma once
// engine::UiEvent<A...>: the event a widget raises (a click, a new value, a page change).
// Listeners run in the order they were added; a listener may add or remove listeners while the
// event runs (the change applies from the next Invoke). Main thread only.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... A> class UiEvent {
public:
    // Returns an id for RemoveListener.
    int AddListener(std::function<void(A...)> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t GetListenerCount() const { return listeners_.size(); }
    void Invoke(A... args) const {
        auto copy = listeners_;
        for (auto& l : copy) l.fn(args...);
    }

private:
    struct Listener {
        int id;
        std::function<void(A...)> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
