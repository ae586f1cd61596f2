#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace engine {

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::set_rotation(Quaternion q) {
    q = Quaternion::Normalize(q);
    localRotation_ = parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * q) : q;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    if (dir.SqrMagnitude() > 0) set_rotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        World* w = gameObject() ? gameObject()->world() : nullptr;
        return w ? w->RootIndex(gameObject()) : 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep their creation order
    auto& kids = parent_->children_;
    kids.erase(std::find(kids.begin(), kids.end(), this));
    index = std::clamp(index, 0, static_cast<int>(kids.size()));
    kids.insert(kids.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) {
        Debug::LogError("Cannot make \"" + name() + "\" a child of its own descendant \"" + p->name() + "\"", this);
        return;
    }
    GameObject* go = gameObject();
    bool wasActive = go && go->activeInHierarchy();
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    World* w = go ? go->world() : nullptr;
    if (parent_) {
        auto& kids = parent_->children_;
        kids.erase(std::find(kids.begin(), kids.end(), this));
    } else if (w) {
        w->RemoveRoot(go);
    }
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
    } else if (w) {
        w->AddRoot(go);
    }
    if (worldPositionStays) {
        set_position(pos);
        set_rotation(rot);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    if (w && go->activeInHierarchy() != wasActive) w->OnActiveChanged(go, !wasActive);
}

void Transform::TakeOver(Transform& old) {
    localPosition_ = old.localPosition_;
    localRotation_ = old.localRotation_;
    localScale_ = old.localScale_;
    parent_ = old.parent_;
    children_ = std::move(old.children_);
    old.children_.clear();
    old.parent_ = nullptr;
    for (Transform* c : children_) c->parent_ = this;
    if (parent_) std::replace(parent_->children_.begin(), parent_->children_.end(), &old, this);
}

}  // namespace engine
