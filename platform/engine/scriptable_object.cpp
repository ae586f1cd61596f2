/*
 * Makes settings objects by runtime type: the type is checked before anything is created, and the
 * new object is then cast with shared ownership.
 */
#include "platform/engine/scriptable_object.h"

#include "platform/runtime/type_registry.h"

namespace engine {

std::shared_ptr<ScriptableObject> ScriptableObject::CreateInstance(const rt::TypeInfo& type) {
    if (!rt::TypeOf<ScriptableObject>().IsAssignableFrom(type) || !type.CanCreateInstance()) return nullptr;
    return std::dynamic_pointer_cast<ScriptableObject>(type.CreateInstance());
}

}  // namespace engine
