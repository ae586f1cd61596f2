#pragma once
// engine::Resources: data made outside the program, read from the resources folder.
//
//   Load<T>(path) reads "<root>/<path>.json" once and caches it:
//     - a settings object (T derives from ScriptableObject): the file is a JSON object of field
//       values by field name, read through the registry; an optional "$type" names a registered
//       type derived from T to create instead;
//     - a template (T = Prefab): an object node (see prefab.h);
//     - a picture (T = Sprite): the PNG file "<root>/<path>.png", as a sprite over the whole image.
//   LoadText(path) reads the text resource "<root>/<path>.txt" afresh (not cached); nullopt when
//   it is missing.
//   A missing file gives null quietly (LastError says why). A faulty file gives null and logs an
//   error naming the file and the field: bad JSON, unknown type or field, wrong value kind, a
//   reference that cannot be resolved.
// The root defaults to "resources" (relative to the working folder); tests point it elsewhere.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/prefab.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/type_registry.h"

namespace engine {

class Sprite;

class Resources {
public:
    static void SetRoot(const std::string& folder);
    static std::string Root();

    template <class T> static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path, rt::TypeOf<T>()).get());
    }
    static std::shared_ptr<Object> Load(const std::string& path, const rt::TypeInfo& type);
    static std::shared_ptr<Prefab> LoadPrefab(const std::string& path);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    static std::optional<std::string> LoadText(const std::string& path);
    // Every loaded settings object of type T (or derived), in load order.
    template <class T> static std::vector<T*> FindObjectsOfTypeAll() {
        std::vector<T*> out;
        for (auto& o : Loaded())
            if (auto* t = dynamic_cast<T*>(o.get()); t && t->IsAlive()) out.push_back(t);
        return out;
    }
    // Forgets every loaded object (they stay alive while referenced elsewhere).
    static void UnloadAll();
    // Why the last Load gave null; empty after a success.
    static std::string LastError();

private:
    static std::vector<std::shared_ptr<Object>> Loaded();
};

}  // namespace engine
