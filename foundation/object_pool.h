#pragma once
// Component pools: the base of a pool of scene components, and the component that can live in one.
// What a pooled component does when it is made, handed out or given back (activation, re-parenting)
// is up to its three hooks. Main thread only (pools create scene objects).
#include <stdexcept>

#include "platform/engine/behaviour.h"

namespace Quorim {

class APoolableBehaviour;

class AObjectPool {
public:
    virtual ~AObjectPool() = default;
    virtual void Return(APoolableBehaviour* instance) = 0;
};

class APoolableBehaviour : public engine::Behaviour {
public:
    virtual void OnCreated() = 0;   // once, after the pool made it
    virtual void OnSpawned() = 0;   // each time the pool hands it out
    virtual void OnReturned() = 0;  // each time it comes back

    void SetPool(AObjectPool* pool) { _pool = pool; }
    AObjectPool* GetPool() const { return _pool; }

    // Gives this component back to the pool that owns it.
    void ReturnMe() {
        if (!_pool) throw std::logic_error("ReturnMe: the component belongs to no pool");
        _pool->Return(this);
    }

protected:
    AObjectPool* _pool = nullptr;
};

}  // namespace Quorim
