/*
 * Derives world values from local ones through the parent chain and keeps them until something
 * above changes. World setters convert to local values first, then drop what was kept in the
 * subtree. Hierarchy edits must keep four things in step: parent_, the parent's children_, the
 * world's root list and the static shape counts of the ancestors.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics_scene.h"
#include "platform/engine/world.h"

namespace engine {

const Matrix4x4& Transform::WorldMatrix() const {
    if (!worldKnown_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // Asking the parent fills its matrix as well, so a known matrix here implies known ones
        // above. DropWorld relies on that when it stops at a transform that keeps nothing.
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldKnown_ = true;
    }
    return world_;
}

const Matrix4x4& Transform::WorldInverse() const {
    if (!inverseKnown_ || !worldKnown_) {
        worldInverse_ = WorldMatrix().inverse();
        inverseKnown_ = true;
    }
    return worldInverse_;
}

void Transform::DropKnownWorld() const {
    worldKnown_ = inverseKnown_ = rotationKnown_ = cornersKnown_ = false;
    // The flags are cleared first, then each child decides through DropWorld whether its own
    // branch has anything to forget.
    for (const Transform* c : children_) c->DropWorld();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Moved();
}

Quaternion Transform::rotation() const {
    if (!rotationKnown_) {
        // Built from rotations alone, not taken from the matrix, so scale cannot distort it.
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationKnown_ = true;
    }
    return worldRotation_;
}

void Transform::set_rotation(Quaternion q) {
    q = Quaternion::Normalize(q);
    // World rotation is parent * local, so the local one is the parent's inverse * q: under a
    // parent turned 90 degrees about y, a world turn of 120 about y is stored as 30.
    localRotation_ = parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * q) : q;
    Moved();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // A target at this very position gives no direction, so the rotation stays as it is.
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
    // Removal comes before the clamp, so the limit is the count of the other children. For A in
    // [A, B, C], index 5 is clamped to 2 and gives [B, C, A].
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
        // Only the first child with a matching name is followed; if the rest of the path fails
        // below it, a later sibling of the same name is not tried.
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
    // IsChildOf also accepts the transform itself. A cycle would make every walk up the parents
    // endless.
    if (p && p->IsChildOf(this)) {
        Debug::LogError("Cannot make \"" + name() + "\" a child of its own descendant \"" + p->name() + "\"", this);
        return;
    }
    GameObject* go = gameObject();
    // The active state and the world values depend on the old parent, so they are taken before
    // parent_ changes.
    bool wasActive = go && go->activeInHierarchy();
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    World* w = go ? go->world() : nullptr;
    const int shapes = staticShapes_;
    if (parent_) {
        if (shapes > 0) parent_->CountStaticShapes(-shapes);
        auto& kids = parent_->children_;
        kids.erase(std::find(kids.begin(), kids.end(), this));
    } else if (w) {
        w->RemoveRoot(go);
    }
    parent_ = p;
    // Reading the world values above may have filled the kept ones from the old parent; they must
    // go before anything is derived through the new one.
    DropWorld();
    DropLayout();
    if (p) {
        p->children_.push_back(this);
        if (shapes > 0) p->CountStaticShapes(shapes);
    } else if (w) {
        w->AddRoot(go);
    }
    if (worldPositionStays) {
        set_position(pos);
        set_rotation(rot);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // A world scale of 4 under a parent scale of 2 becomes 2 locally. On an axis where the
        // parent's scale is 0, the world scale is stored unchanged.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        DropWorld();
    }
    // A new parent may bring a body that the colliders below now belong to.
    if (shapes > 0) StaticShapesMoved(true);
    // Told last, when links and local values are final, and only if the move flipped the effective
    // active state.
    if (w && go->activeInHierarchy() != wasActive) w->OnActiveChanged(go, !wasActive);
}

void Transform::CountStaticShapes(int n) {
    for (Transform* t = this; t; t = t->parent_) t->staticShapes_ += n;
}

void Transform::StaticShapesMoved(bool reparented) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (auto* scene = detail::PhysicsScene::Of(w, false)) scene->StaticsMoved(reparented);
}

void Transform::TakeOver(Transform& old) {
    localPosition_ = old.localPosition_;
    localRotation_ = old.localRotation_;
    localScale_ = old.localScale_;
    parent_ = old.parent_;
    staticShapes_ = old.staticShapes_;
    // Ancestor counts need no change: the same shapes remain below them, now under this transform.
    old.staticShapes_ = 0;
    children_ = std::move(old.children_);
    old.children_.clear();
    old.parent_ = nullptr;
    for (Transform* c : children_) {
        c->parent_ = this;
        c->DropWorld();  // kept under the replaced transform
        c->DropLayout();
    }
    // Replacing the pointer in place keeps the sibling order.
    if (parent_) std::replace(parent_->children_.begin(), parent_->children_.end(), &old, this);
}

}  // namespace engine
