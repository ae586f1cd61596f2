/*
 * Answers for a component's name, tag, transform and sibling components by asking the object it is
 * attached to, with a fallback when there is none.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

std::string Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }

void Component::set_name(const std::string& n) {
    if (gameObject_) gameObject_->set_name(n);
    else Object::set_name(n);
}

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

Component* Component::GetComponent(const rt::TypeInfo& type) const {
    return gameObject_ ? gameObject_->GetComponent(type) : nullptr;
}

}  // namespace engine
