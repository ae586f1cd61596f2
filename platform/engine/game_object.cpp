/*
 * Implements scene objects: creation and lookup by name go to the world, while activity, tags and
 * components are handled here. Both kinds of AddComponent end in Attach, which sets the owner,
 * stores the component and then notifies the world.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_info.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Require().CreateGameObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
    World* w = World::Current();
    return w ? w->FindByName(name) : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    // The hierarchy state is compared before and after the change. Under an inactive parent it is
    // false both times, so only the flag changes and the world is not told.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (world_ && was != activeInHierarchy()) world_->OnActiveChanged(this, !was);
}

void GameObject::set_tag(const std::string& t) {
    if (tag_ == t) return;
    tag_ = t;
    if (world_) world_->ForgetMainCamera();
}

int GameObject::sceneBuildIndex() const { return transform_->root()->gameObject()->scene_; }
int GameObject::sceneHandle() const { return transform_->root()->gameObject()->sceneHandle_; }

// Returns the first living match in storage order; a component of a derived type matches its base.
Component* GameObject::GetComponent(const rt::TypeInfo& type) const {
    for (auto& c : components_)
        if (c->IsAlive() && type.IsAssignableFrom(c->GetType())) return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const rt::TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    // The visitor returns false on a match, which stops the walk and leaves the result in found.
    auto visit = [&](const GameObject& g) { return (found = g.GetComponent(type)) == nullptr; };
    VisitSubtree(includeInactive, visit);
    return found;
}

Component* GameObject::AddComponent(const rt::TypeInfo& type) {
    std::shared_ptr<rt::Object> made;
    try {
        // If creation throws, made stays null, so the exception is logged here and the general
        // error follows below.
        if (type.CanCreateInstance()) made = type.CreateInstance();
    } catch (const std::exception& e) {
        Debug::LogException(e, this);
    }
    auto c = std::dynamic_pointer_cast<Component>(made);
    if (!c) {
        Debug::LogError("Cannot add a component of type \"" + type.FullName() + "\" to \"" + name() + "\"", this);
        return nullptr;
    }
    return Attach(c) ? c.get() : nullptr;
}

bool GameObject::Attach(std::shared_ptr<Component> c) {
    // A component that already has an owner is refused, so it can never belong to two objects.
    if (!c || !IsAlive() || c->gameObject_) return false;
    c->gameObject_ = this;
    if (auto* t = dynamic_cast<Transform*>(c.get())) {
        // A transform replaces the current one (a rect transform turning a plain one into it).
        t->TakeOver(*transform_);
        // The old transform hands over its state before it is marked destroyed. Slot 0 is reused,
        // which keeps the transform first in the list.
        transform_->MarkDestroyed();
        if (world_) world_->Retire(std::move(components_[0]));  // freed at the end of the frame
        components_[0] = c;
        transform_ = t;
        if (world_) world_->OnComponentAttached(t);
        return true;
    }
    // Stored before the world is notified, so callbacks that look up components on this object
    // find the new one.
    components_.push_back(c);
    if (world_) world_->OnComponentAttached(c.get());
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && world_) {
        world_->RegisterBehaviour(b);
        if (activeInHierarchy()) world_->ActivateBatch({b});
    }
    return true;
}

}  // namespace engine
