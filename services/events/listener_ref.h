#pragma once
// Listener references: tell the event dispatcher whether the listener behind a handler still lives.
// A handler keeps its reference alive, so a reference is only ever disposed explicitly (or, for
// ComponentListenerRef, by the destruction of its scene object). Main thread only.
#include <functional>
#include <memory>

#include "platform/engine/behaviour.h"

namespace Quorim::Services::DevTools::Event {

class IListenerRef {
public:
    virtual ~IListenerRef() = default;
    virtual bool IsDisposed() const = 0;
    virtual void Dispose(bool disposing) = 0;
    virtual void OnDispose() = 0;
    virtual void Dispose() = 0;
};

class ListenerRef : public IListenerRef {
public:
    bool IsDisposed() const override { return disposed; }
    // Marks the reference disposed; OnDispose runs the first time only.
    void Dispose() override { Dispose(true); }
    // true disposes; false clears the mark.
    void Dispose(bool disposing) override;
    void OnDispose() override {}

protected:
    bool disposed = false;
};

// A listener reference living on a scene object: destroying the object disposes it, so every
// handler registered with it is dropped at the next trigger of its event.
class ComponentListenerRef : public engine::Behaviour, public IListenerRef {
public:
    std::function<void()> OnDisposeMethod;

    bool IsDisposed() const override { return _listenerRef->IsDisposed(); }
    void Dispose() override { _listenerRef->Dispose(); }
    void Dispose(bool disposing) override { _listenerRef->Dispose(disposing); }
    void OnDispose() override {
        if (OnDisposeMethod) OnDisposeMethod();
    }
    void OnDestroy() override { _listenerRef->Dispose(); }

private:
    std::shared_ptr<ListenerRef> _listenerRef = std::make_shared<ListenerRef>();
};

}  // namespace Quorim::Services::DevTools::Event
