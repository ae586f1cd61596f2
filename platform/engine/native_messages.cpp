/*
 * Turns a named text message into a method call on a scene object: Send copies the three strings
 * into a task on the main queue, and that task runs Deliver, which tries the target's components
 * in order and stops at the first match.
 */
#include "platform/engine/native_messages.h"

#include "platform/engine/component.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_registry.h"

namespace engine {

bool NativeMessages::Deliver(const std::string& objectName, const std::string& methodName, const std::string& message) {
    World* world = World::Current();
    GameObject* target = world ? world->FindByName(objectName) : nullptr;
    if (target) {
        for (const auto& component : target->components()) {
            if (!component->IsAlive()) continue;
            const rt::MethodInfo* method =
                component->GetType().GetMethod(methodName, rt::BindingFlags::Instance | rt::BindingFlags::Public);
            // A method of the right name but another signature does not end the search; a later
            // component may still take the message.
            if (!method || method->ParameterTypes().size() != 1 ||
                method->ParameterTypes()[0] != &rt::TypeOf<std::string>())
                continue;
            method->Invoke(component.get(), {rt::Value(message)});
            // Leaving at once means the loop never goes on over a component list the method may
            // have changed.
            return true;
        }
    }
    Debug::LogWarning("Native message " + methodName + " for \"" + objectName + "\" found no receiver; dropped.");
    return false;
}

void NativeMessages::Send(const std::string& objectName, const std::string& methodName, const std::string& message) {
    rt::MainQueue().Post([objectName, methodName, message] { Deliver(objectName, methodName, message); });
}

}  // namespace engine
