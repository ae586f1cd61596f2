#pragma once
// Forwards the application's focus changes and quit to handlers, through a behaviour on a scene
// object kept across scene loads in the current world. Without a world nothing is attached.
// Main thread only (creation, Detach and the handlers).
#include <functional>
#include <string>

#include "platform/engine/object.h"

namespace engine {
class GameObject;
}

namespace Quorim::DataCacheLocalNS {

class ApplicationEventsHook {
public:
    ApplicationEventsHook(const std::string& objectName, std::function<void(bool)> onFocusChanged,
                          std::function<void()> onQuitting);
    ~ApplicationEventsHook() { Detach(); }
    ApplicationEventsHook(const ApplicationEventsHook&) = delete;
    ApplicationEventsHook& operator=(const ApplicationEventsHook&) = delete;

    // Stops the handlers at once and removes the scene object; idempotent.
    void Detach();
    bool IsAttached() const { return static_cast<bool>(object_); }

private:
    engine::Ref<engine::GameObject> object_;
};

}  // namespace Quorim::DataCacheLocalNS
