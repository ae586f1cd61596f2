#pragma once
// engine::ScriptableObject: a settings object, plain data read from the resources folder (see
// resources.h) or made in code. Reacting to loaded data: implement rt::ISerializationCallbacks
// (OnAfterDeserialize runs after the fields are read). Main thread only.
#include <memory>

#include "platform/engine/object.h"

namespace rt {
class TypeInfo;
}

namespace engine {

class ScriptableObject : public Object {
public:
    template <class T> static std::shared_ptr<T> CreateInstance() {
        static_assert(std::is_base_of_v<ScriptableObject, T>, "T must be a settings object type");
        return std::make_shared<T>();
    }
    // Through the registry; null when the type is no settings object type or cannot be created.
    static std::shared_ptr<ScriptableObject> CreateInstance(const rt::TypeInfo& type);
};

}  // namespace engine
