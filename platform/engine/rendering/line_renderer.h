#pragma once
// engine::LineRenderer: a polyline with a width and colours along it; engine::TrailRenderer: the
// trail a moving object leaves for `time` seconds. Both are data only. Main thread only.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/rendering/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin, or drops points from the end.
    void set_positionCount(int n) { positions_.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    // An index outside 0..positionCount-1 is ignored (and reads as the origin).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth = 1, endWidth = 1, widthMultiplier = 1;
    Color startColor = Color::white(), endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

private:
    std::vector<Vector3> positions_;
};

class TrailRenderer : public Renderer {
public:
    float time = 5;  // seconds a point lasts
    float startWidth = 1, endWidth = 1, widthMultiplier = 1;
    Color startColor = Color::white(), endColor = Color::white();
    bool emitting = true;
    // Drops every point of the trail.
    void Clear() { ++clearCount_; }
    int clearCount() const { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace engine
