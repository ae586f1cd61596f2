#pragma once
// engine::ScrollRect: a scroll view's state: the content and viewport it scrolls, which axes
// move, its velocity and its normalised scroll position ((0,0) bottom-left .. (1,1) top-right,
// each axis clamped to 0..1). Setting a position that changes it raises onValueChanged; the
// content is not moved by it (layout is the owner's). Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity;
    // Where the content was when the current drag began.
    Vector2 contentStartPosition;
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return position_; }
    void set_normalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return position_.x; }
    void set_horizontalNormalizedPosition(float x) { set_normalizedPosition({x, position_.y}); }
    float verticalNormalizedPosition() const { return position_.y; }
    void set_verticalNormalizedPosition(float y) { set_normalizedPosition({position_.x, y}); }
    void StopMovement() { velocity = {}; }

private:
    Vector2 position_{0, 1};  // starts at the top
};

}  // namespace engine
