#pragma once
// Templates (prefabs): JSON trees of scene objects with components and field values, and the
// builder that turns such trees into objects (also used for scene files).
//
// An object node:
//   { "name": "Runner", "active": true, "layer": 0, "tag": "Player",
//     "position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "anchoredPosition": [0, 0], "sizeDelta": [0, 0] },      (makes it a RectTransform)
//     "components": [ { "type": "Quorim.Runner", "enabled": true, "fields": { "speed": 4.5 } } ],
//     "children": [ ...nodes... ],
//     "template": "Prefabs/Runner" }   (instantiates that template here; the keys above override)
// Field values are read by field name through the registry. A field holding an engine object
// takes a reference: {"ref": "Body/Head"} (a path of object names: from the template's root, ""
// for the root itself; in a scene file the first name is a root object's), {"resource": "path"}
// (a settings object) or {"template": "path"}; lists take arrays of them. Component and Transform
// fields resolve to the component of the field's type on the object at the path.
// A stored-call field (stored_calls.h) takes a list of calls on objects of the file, bound once
// the tree exists.
// A scene file is { "objects": [ ...nodes... ] }.
// Every fault (bad JSON, unknown key, type or field, wrong value kind, unresolvable reference)
// is reported as "<file>: <what>" naming the field. Main thread only.
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/object.h"

namespace rt {
class TypeInfo;
}

namespace engine {

class GameObject;
class Transform;
class World;

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Prefab : public Object {
public:
    Prefab(std::string file, nlohmann::json root) : file_(std::move(file)), root_(std::move(root)) {}
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }

    // Builds a new copy under `parent` in the current world; its behaviours wake together in
    // execution order. Null, with the fault logged, when a reference cannot be resolved.
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    std::string file_;
    nlohmann::json root_;
};

namespace loader {

// Throws LoadError naming the file and the offending key or field.
void CheckNode(const nlohmann::json& node, const std::string& file, const std::string& where);
void CheckScene(const nlohmann::json& scene, const std::string& file);
// Checks a settings object's fields against its type.
void CheckFields(const nlohmann::json& fields, const rt::TypeInfo& type, const std::string& file,
                 const std::string& where);
// Sets the fields on a settings object. References may only name resources or templates.
void ApplySettingsFields(const nlohmann::json& fields, const rt::TypeInfo& type, rt::Object& target,
                         const std::string& file);
// Builds a scene file's objects as roots of the current scene.
void BuildScene(World& world, const nlohmann::json& scene, const std::string& file);
// Reads and parses a JSON file; LoadError for a missing file or bad JSON.
nlohmann::json ReadJsonFile(const std::string& file);

}  // namespace loader
}  // namespace engine
