#pragma once
// engine::Component: a part attached to exactly one scene object (GameObject), which owns it.
// The component lookups forward to the scene object; their template bodies live in game_object.h.
// Main thread only.
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace rt {
class TypeInfo;
}

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // A component shares its scene object's name and tag.
    std::string name() const override;
    void set_name(const std::string& n) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponent(const rt::TypeInfo& type) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
