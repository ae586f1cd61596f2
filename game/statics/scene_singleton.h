#pragma once
// SceneSingleton<T>: the per-scene singleton base of scene controllers (T derives from
// SceneSingleton<T>). Instance finds the scene's one T, or makes one when the scene has none.
//
// A T found in the scene belongs to that scene: it goes with the scene, and the next scene's own T
// takes over (the scene is never left holding a stale instance kept from the one before). Only a
// T made on demand is kept across scene loads, since no scene would bring it back.
//
// Main thread only: Instance finds and creates scene objects. The per-T lock guards the lookup
// against re-entry from T's own creation step (a recursive lock).
#include <mutex>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

namespace scene_singleton_detail {
// "name (type)", the text a scene object gives of itself in log lines.
std::string ObjectText(const engine::GameObject& object);
}  // namespace scene_singleton_detail

template <class T>
class SceneSingleton : public engine::Behaviour {
public:
    static constexpr const char* TAG = "[SceneSingleton]";

    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Debug::LogWarning(std::string(TAG) + " Instance '" + FullName() +
                                      "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance.Get()) Locate();
        return _instance.Get();
    }
    static void SetInstance(T* value) { _instance = value; }

    // A new application run (tests): no instance, not quitting.
    static void ResetForTests() {
        _instance = nullptr;
        applicationIsQuitting = false;
    }
    static bool IsApplicationQuitting() { return applicationIsQuitting; }

    // The creation step: the T on this object becomes the instance.
    virtual void OnCreated() { SetInstance(GetComponent<T>()); }

    void Awake() override { OnCreated(); }
    void OnDestroy() override {
        // Objects kept across loads go only when the application ends.
        if (gameObject()->sceneBuildIndex() == -1) applicationIsQuitting = true;
        if (_instance.Get() == this) _instance = nullptr;
    }
    void OnApplicationQuit() override { applicationIsQuitting = true; }

private:
    static std::string FullName() { return rt::TypeOf<T>().FullName(); }

    static void Locate() {
        engine::World& world = engine::World::Require();
        const std::vector<T*> found = world.FindObjectsOfType<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            engine::Debug::LogError(std::string(TAG) +
                                    " Something went really wrong  - there should never be more than 1 singleton! "
                                    "Reopenning the scene might fix it.");
        } else if (found.empty()) {
            engine::GameObject* holder = world.CreateGameObject("~" + FullName());
            T* made = holder->AddComponent<T>();
            _instance = made;
            world.DontDestroyOnLoad(holder);
            engine::Debug::Log(std::string(TAG) + " An instance of " + FullName() + " is needed in the scene, so '" +
                               scene_singleton_detail::ObjectText(*holder) + "' was created" + "DontDestroyOnLoad" + ".");
        } else {
            engine::Debug::Log(std::string(TAG) + " Using instance already created: " + found.front()->gameObject()->name());
        }
    }

    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace Quorim
