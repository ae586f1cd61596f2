#pragma once
// A handler registered with the event dispatcher: its id, its listener and the untyped action.
// Main thread only.
#include <functional>
#include <memory>
#include <utility>

#include "platform/runtime/value.h"
#include "services/events/listener_ref.h"

namespace Quorim::Services::DevTools::Event {

class IHandler {
public:
    virtual ~IHandler() = default;
    virtual int GetId() const = 0;
};

class HandlerId : public IHandler {
public:
    HandlerId(std::shared_ptr<IListenerRef> listener, int id) : Id(id), Listener(std::move(listener)) {}
    int GetId() const override { return Id; }

    int Id;
    std::shared_ptr<IListenerRef> Listener;
};

class Handler : public HandlerId {
public:
    Handler(std::shared_ptr<IListenerRef> listener, std::function<void(const rt::Value&)> action, int id)
        : HandlerId(std::move(listener), id), HandlerAction(std::move(action)) {}

    std::function<void(const rt::Value&)> HandlerAction;
};

}  // namespace Quorim::Services::DevTools::Event
