#pragma once
// engine::GameObject: a scene object. It owns its components (the first is always its
// Transform, or a RectTransform that replaced it) and sits in a transform hierarchy. The world
// owns every scene object; create them with GameObject::Create or World::CreateGameObject.
// Main thread only.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // A new active scene object in the current world's active scene, under `parent` when given.
    static GameObject* Create(const std::string& name = "New Game Object", Transform* parent = nullptr);
    // First alive scene object with that name (active ones only, as lookups by name do), or null.
    static GameObject* Find(const std::string& name);

    Transform* transform() const { return transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs the enable (Awake/OnEnable) or disable (OnDisable) callbacks of the subtree when its
    // active-in-hierarchy state changes; inactive objects get no frame callbacks and their
    // behaviours' routines stop.
    void SetActive(bool active);

    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    const std::string& tag() const { return tag_; }
    void set_tag(const std::string& t);
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    // Build index of the scene the object belongs to (its root's); -1 when kept across loads.
    int sceneBuildIndex() const;
    // Handle of the loaded scene the object belongs to (its root's); -1 when kept across loads.
    int sceneHandle() const;
    // Used by the scene manager: the root's owning scene.
    void MoveToScene(int buildIndex, int handle) {
        scene_ = buildIndex;
        sceneHandle_ = handle;
    }

    // Adds a component; Awake and OnEnable run at once when the object is active in the hierarchy.
    // Adding a RectTransform replaces the Transform in place (same hierarchy and local values).
    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "T must be a component");
        auto c = std::make_shared<T>();
        T* raw = c.get();
        return Attach(std::move(c)) ? raw : nullptr;
    }
    // Through the registry: null (and an error log) when the type is not a component or cannot be
    // created.
    Component* AddComponent(const rt::TypeInfo& type);
    // Takes an already created component.
    Component* AddComponent(std::shared_ptr<Component> c) { return Attach(c) ? c.get() : nullptr; }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    Component* GetComponent(const rt::TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    // Depth-first pre-order over this object and its descendants.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        auto visit = [&](const GameObject& g) { return (found = g.GetComponent<T>()) == nullptr; };
        VisitSubtree(includeInactive, visit);
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        auto visit = [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        };
        VisitSubtree(includeInactive, visit);
        return out;
    }
    Component* GetComponentInChildren(const rt::TypeInfo& type, bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    // Calls f on each object of the subtree, pre-order, until f returns false.
    template <class F> bool VisitSubtree(bool includeInactive, F& f) const;
    bool Attach(std::shared_ptr<Component> c);

    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;  // build index of the owning scene (roots only); -1 kept across loads
    int sceneHandle_ = 0;  // handle of the owning loaded scene (roots only); -1 kept across loads
    bool activeSelf_ = true;
};

template <class F> bool GameObject::VisitSubtree(bool includeInactive, F& f) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!f(*this)) return false;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (!transform_->GetChild(i)->gameObject()->VisitSubtree(includeInactive, f)) return false;
    return true;
}

template <class T> T* Component::GetComponent() const { return gameObject_ ? gameObject_->GetComponent<T>() : nullptr; }
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
