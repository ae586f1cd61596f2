#pragma once
// CreateLineRendererCollider: a line drawn between two transforms (plus an offset) with a capsule
// collider along it. One frame after the component is enabled the capsule is placed at the
// line's middle, its axis along the line, as long as the line and with _colliderRadius; every
// frame the line's points and width follow the two transforms (the capsule stays where it was
// placed). Missing references are skipped. Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {
class CapsuleCollider;
class LineRenderer;
class Transform;
}  // namespace engine

namespace Quorim {

class CreateLineRendererCollider : public engine::Behaviour {
public:
    void CreateCollider();

    void OnEnable() override;
    void Update() override;

    // Editor data.
    engine::Vector3 _offset;
    float _width = 1;
    float _colliderRadius = 1;
    engine::Transform* start = nullptr;
    engine::Transform* target = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::CapsuleCollider* capsule = nullptr;

private:
    engine::Routine CreateNextFrame();
    // Writes the two points and the width; false when a reference is missing.
    bool RefreshLine(engine::Vector3& p1, engine::Vector3& p2);
};

}  // namespace Quorim
