/*
 * Stretches a line between two transforms and fits a capsule to it after each enable. Both paths
 * share RefreshLine: Update wants just its effect on the line, while CreateCollider also uses the
 * two points it hands back to pose the capsule.
 */
#include "game/race/effects/create_line_renderer_collider.h"

#include "platform/engine/physics/collider.h"
#include "platform/engine/rendering/line_renderer.h"
#include "platform/engine/transform.h"

namespace Quorim {

using engine::Vector3;

void CreateLineRendererCollider::OnEnable() { StartCoroutine(CreateNextFrame()); }

engine::Routine CreateLineRendererCollider::CreateNextFrame() {
    co_await engine::NextFrame{};
    CreateCollider();
}

// On false p1 and p2 are left untouched, so test the result before using them. A missing line is
// not a failure: the points still come back.
bool CreateLineRendererCollider::RefreshLine(Vector3& p1, Vector3& p2) {
    if (!engine::Object::IsAlive(start) || !engine::Object::IsAlive(target)) return false;
    p1 = start->position() + _offset;
    p2 = target->position() + _offset;
    if (engine::Object::IsAlive(line)) {
        if (line->positionCount() < 2) line->set_positionCount(2);
        line->SetPosition(0, p1);
        line->SetPosition(1, p2);
        line->widthMultiplier = _width;
    }
    return true;
}

void CreateLineRendererCollider::CreateCollider() {
    Vector3 p1, p2;
    if (!RefreshLine(p1, p2) || !engine::Object::IsAlive(capsule)) return;
    engine::Transform* t = capsule->transform();
    t->set_position((p1 + p2) * 0.5f);
    // LookAt aims from the current position, so the midpoint has to be set first.
    t->LookAt(p1);
    // Turned a quarter about x so the capsule's axis (its y) lies along the line.
    t->set_eulerAngles(t->eulerAngles() - Vector3::right() * 90);
    capsule->height = Vector3::Distance(p1, p2);
    capsule->radius = _colliderRadius;
}

void CreateLineRendererCollider::Update() {
    Vector3 p1, p2;
    RefreshLine(p1, p2);
}

}  // namespace Quorim
