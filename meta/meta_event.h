#pragma once
// ActionEvent: an event without argument that the meta-game modules raise; listeners run in the
// order they were added. Where scene data wires calls to an event, the owner keeps a stored-call
// field beside it and runs it after the listeners. Main thread only.
#include <functional>
#include <vector>


namespace Quorim {

class ActionEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const {
        auto copy = listeners_;  // a listener may add listeners
        for (auto& listener : copy) listener();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace Quorim
