/*
 * Keeps one ordered handler list per event name in a single static state, created at first use.
 * Listening appends to the list; triggering looks the name up, drops the handlers whose listener
 * is disposed and calls the others with the value. A handler can change these tables while a
 * trigger runs, so the walk holds shared pointers to both the list and the current handler.
 */
#include "services/events/event_dispatcher.h"

#include "services/shell_log/shell_log.h"

namespace Quorim::Services::DevTools::Event {
namespace {

using HandlerList = std::vector<std::shared_ptr<Handler>>;

struct DispatcherState {
    int _id = 0;
    // A list is shared so a trigger keeps walking it even when a handler unlistens it away.
    std::map<std::string, std::shared_ptr<HandlerList>, std::less<>> _listener;
};

DispatcherState& State() {
    static DispatcherState state;
    return state;
}

}  // namespace

// One counter serves all event names, so an id is unique across them, yet Unlisten still needs the
// name to find the list.
int EventDispatcher::GetId() { return ++State()._id; }

int EventDispatcher::Add(std::shared_ptr<IListenerRef> listener, const std::string& eventName,
                         std::function<void(const rt::Value&)> action) {
    auto& list = State()._listener[eventName];
    if (!list) list = std::make_shared<HandlerList>();
    const int id = GetId();
    list->push_back(std::make_shared<Handler>(std::move(listener), std::move(action), id));
    return id;
}

int EventDispatcher::Unlisten(const std::string& eventName, int handlerId) {
    auto& listeners = State()._listener;
    const auto found = listeners.find(eventName);
    if (found == listeners.end()) return -1;
    HandlerList& list = *found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->GetId() != handlerId) continue;
        list.erase(it);
        // With its last handler gone the name goes too, so repeating the call returns -1 rather
        // than -2.
        if (list.empty()) listeners.erase(found);
        return 1;
    }
    return -2;
}

void EventDispatcher::Trigger(const std::string& eventName, const rt::Value& value) {
    auto& listeners = State()._listener;
    const auto found = listeners.find(eventName);
    if (found == listeners.end()) {
        ShellLog::Log(std::string("Event ") + eventName + " triggered but there is no body to listen... \n" + eventName +
                      " is very sad");
        return;
    }
    const std::shared_ptr<HandlerList> list = found->second;
    for (size_t i = 0; i < list->size();) {
        const std::shared_ptr<Handler> handler = (*list)[i];
        // A handler registered without a listener never counts as disposed. After the erase the
        // next handler has moved into slot i, so i must not advance.
        if (handler->Listener && handler->Listener->IsDisposed()) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        handler->HandlerAction(GetValue(value));
        ++i;
    }
}

void EventDispatcher::ResetForTesting() {
    State() = DispatcherState{};
}

}  // namespace Quorim::Services::DevTools::Event
