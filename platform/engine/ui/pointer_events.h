#pragma once
// Pointer events that the event system sends to the UI object under a pointer (and, when that
// object has no handler, to the nearest ancestor that has one). Main thread only.
#include "platform/engine/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position;            // screen pixels
    int pointerId = 0;           // touch finger id, or -1 for the left mouse button
    GameObject* target = nullptr;  // the object hit first
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

}  // namespace engine
