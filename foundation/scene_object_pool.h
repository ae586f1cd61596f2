#pragma once
// A pool of scene components cloned from a template under a container transform. Get hands out an
// idle instance (making `resizeIncrement` new ones when none is left), Return takes one back.
// The component type must be registered with the type registry: clones are made by the world's
// Instantiate, which copies registered components only.
// Main thread only; no lock.
#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "foundation/object_pool.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace Quorim {

template <class T>
class SceneObjectPool : public AObjectPool {
    static_assert(std::is_base_of_v<APoolableBehaviour, T>, "pooled components derive from APoolableBehaviour");

public:
    // A resize increment below 1 counts as 1, so that Get always has an instance to hand out.
    SceneObjectPool(T* template_, engine::Transform* container, int initialSize, int resizeIncrement)
        : _template(template_),
          _container(container),
          _hasContainer(container != nullptr),
          _resizeIncrement(std::max(1, resizeIncrement)) {
        if (!template_) throw std::invalid_argument("SceneObjectPool: no template");
        _availableStack.reserve(static_cast<size_t>(std::max(0, initialSize)));
        Populate(initialSize);
    }

    // Instances still alive keep working as components but no longer point to this pool.
    ~SceneObjectPool() override {
        for (const engine::Ref<T>& made : _created)
            if (T* instance = made.Get(); instance && instance->GetPool() == this) instance->SetPool(nullptr);
    }
    SceneObjectPool(const SceneObjectPool&) = delete;
    SceneObjectPool& operator=(const SceneObjectPool&) = delete;

    void Populate(int amount) {
        engine::Transform* container = _container.Get();
        if (_hasContainer && !container) throw std::logic_error("SceneObjectPool: the container was destroyed");
        for (int i = 0; i < amount; ++i) _availableStack.emplace_back(Instantiate(container));
    }

    // A clone of the template under `parent` (in the parent's space), owned by this pool.
    T* Instantiate(engine::Transform* parent) {
        T* source = _template.Get();
        if (!source) throw std::logic_error("SceneObjectPool: the template was destroyed");
        engine::GameObject* copy = source->gameObject()->world()->Instantiate(*source->gameObject(), parent);
        T* instance = copy ? copy->GetComponent<T>() : nullptr;
        if (!instance) {
            if (copy) engine::Object::DestroyImmediate(copy);
            throw std::logic_error("SceneObjectPool: the template's component could not be copied");
        }
        instance->SetPool(this);
        instance->OnCreated();
        _created.emplace_back(instance);
        return instance;
    }

    // Instances destroyed while idle are dropped rather than handed out.
    T* Get() {
        DropDestroyed();
        if (_availableStack.empty()) {
            Populate(_resizeIncrement);
            DropDestroyed();
        }
        if (_availableStack.empty()) throw std::logic_error("SceneObjectPool: no instance could be made");
        T* instance = _availableStack.back().Get();
        _availableStack.pop_back();
        instance->OnSpawned();
        return instance;
    }

    void Return(APoolableBehaviour* instance) override {
        auto* typed = dynamic_cast<T*>(instance);
        if (!typed || !engine::Object::IsAlive(typed)) {
            engine::Debug::LogError("Trying to return object with wrong type!");
            return;
        }
        typed->OnReturned();
        _availableStack.emplace_back(typed);
    }

    int AvailableCount() const { return static_cast<int>(_availableStack.size()); }

private:
    void DropDestroyed() {
        while (!_availableStack.empty() && !_availableStack.back().Get()) _availableStack.pop_back();
    }

    std::vector<engine::Ref<T>> _availableStack;
    engine::Ref<T> _template;
    engine::Ref<engine::Transform> _container;
    bool _hasContainer;
    int _resizeIncrement;
    std::vector<engine::Ref<T>> _created;
};

}  // namespace Quorim
