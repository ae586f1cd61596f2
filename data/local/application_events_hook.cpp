/*
 * Bridges engine callbacks to plain functions: the hook creates a scene object whose forwarder
 * component holds the handlers, and detaching empties the forwarder before destroying the object.
 */
#include "data/local/application_events_hook.h"

#include <memory>
#include <utility>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace Quorim::DataCacheLocalNS {

namespace {

struct Handlers {
    std::function<void(bool)> onFocusChanged;
    std::function<void()> onQuitting;
};

// A handler may detach its own hook; the local copy keeps the running handler alive meanwhile.
class ApplicationEventsForwarder final : public engine::Behaviour {
public:
    // Null until the hook's constructor fills it and again after Detach; callbacks arriving then
    // do nothing.
    std::shared_ptr<Handlers> handlers;

    void OnApplicationFocus(bool hasFocus) override {
        if (auto h = handlers) h->onFocusChanged(hasFocus);
    }
    void OnApplicationQuit() override {
        if (auto h = handlers) h->onQuitting();
    }
};

}  // namespace

ApplicationEventsHook::ApplicationEventsHook(const std::string& objectName, std::function<void(bool)> onFocusChanged,
                                             std::function<void()> onQuitting) {
    engine::World* world = engine::World::Current();
    // Leaves object_ empty, so IsAttached is false and Detach has nothing to do.
    if (!world) return;
    engine::GameObject* object = world->CreateGameObject(objectName);
    world->DontDestroyOnLoad(object);
    auto* forwarder = object->AddComponent<ApplicationEventsForwarder>();
    forwarder->handlers = std::make_shared<Handlers>(Handlers{std::move(onFocusChanged), std::move(onQuitting)});
    object_ = object;
}

void ApplicationEventsHook::Detach() {
    engine::GameObject* object = object_.Get();
    // Cleared before anything else, so a second Detach, such as the destructor's, returns early.
    object_ = engine::Ref<engine::GameObject>();
    if (!object) return;
    // Dropping the handlers first silences the forwarder whenever the engine actually removes the
    // object.
    if (auto* forwarder = object->GetComponent<ApplicationEventsForwarder>()) forwarder->handlers = nullptr;
    engine::Object::Destroy(object);
}

}  // namespace Quorim::DataCacheLocalNS
