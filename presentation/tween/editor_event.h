#pragma once
// EditorEvent: a parameterless event with two kinds of listeners: those bound in the editor's
// data (persistent) and those code adds at run time. Some callers act only when persistent
// listeners exist. Listeners run persistent first, each kind in the order added; a listener may
// change the listeners while the event runs (the change applies from the next Invoke).
// Main thread only.
#include <functional>
#include <utility>
#include <vector>

namespace Quorim {

class EditorEvent {
public:
    int AddListener(std::function<void()> fn) {
        runtime_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime_, [id](const Listener& l) { return l.id == id; });
    }
    // Runtime listeners only; persistent ones stay.
    void RemoveAllListeners() { runtime_.clear(); }
    void AddPersistentListener(std::function<void()> fn) { persistent_.push_back({0, std::move(fn)}); }
    size_t GetPersistentEventCount() const { return persistent_.size(); }
    size_t GetListenerCount() const { return runtime_.size(); }
    void Invoke() const {
        auto p = persistent_;
        auto r = runtime_;
        for (auto& l : p) l.fn();
        for (auto& l : r) l.fn();
    }

private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> persistent_;
    std::vector<Listener> runtime_;
    int nextId_ = 1;
};

}  // namespace Quorim
