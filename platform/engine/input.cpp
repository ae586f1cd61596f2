/*
 * Collects input events from any thread and turns them into a per-frame state. The Queue functions
 * append under a mutex; BeginFrame, run once per frame on the main thread, takes the batch and
 * applies it in arrival order. The getters read the resulting state without a lock, so they belong
 * on the main thread and give the same answers until the next BeginFrame. Finger 0 also acts as
 * mouse button 0.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <variant>

namespace engine {
namespace {

struct TouchEvent {
    int fingerId;
    Vector2 position;
    TouchPhase phase;
};
struct MouseEvent {
    int button;
    bool down;
    Vector2 position;
};
struct MoveEvent {
    Vector2 position;
};
struct KeyEvent {
    KeyCode key;
    bool down;
};
using Event = std::variant<TouchEvent, MouseEvent, MoveEvent, KeyEvent>;

struct InputState {
    std::mutex queueMutex;  // guards `queued` only; the frame state is main-thread data
    std::vector<Event> queued;

    std::vector<Touch> touches;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    Vector2 mouse;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
};

InputState& State() {
    static InputState s;
    return s;
}

// A finger that ended or was canceled is still reported in that frame, but not carried into the
// next.
bool Live(TouchPhase p) { return p != TouchPhase::Ended && p != TouchPhase::Canceled; }

// A press or release of a mouse button or key: only changes of the held state count this frame.
template <class T>
void ApplyButton(std::set<T>& held, std::set<T>& pressed, std::set<T>& released, T button, bool down) {
    // insert succeeds only if the button was not held, so a repeated down is no new press.
    // Likewise a release without a press is ignored. Down and up within one frame set both pressed
    // and released and leave held empty.
    if (down && held.insert(button).second) pressed.insert(button);
    if (!down && held.erase(button)) released.insert(button);
}

void ApplyMouse(InputState& s, int button, bool down, Vector2 pos) {
    s.mouse = pos;
    ApplyButton(s.mouseHeld, s.mouseDown, s.mouseUp, button, down);
}

}  // namespace

void Input::BeginFrame() {
    auto& s = State();
    std::vector<Event> events;
    {
        std::lock_guard lock(s.queueMutex);
        // Swapping keeps the lock short, and events queued from here on wait for the next frame.
        events.swap(s.queued);
    }
    // Presses and releases last one frame, so they are cleared before new events apply; the held
    // sets persist.
    s.mouseDown.clear();
    s.mouseUp.clear();
    s.keysDown.clear();
    s.keysUp.clear();

    // Fingers still on the screen carry over as Stationary until a new sample arrives.
    std::map<int, Touch> fingers;
    for (const auto& t : s.touches)
        if (Live(t.phase)) fingers[t.fingerId] = Touch{t.fingerId, t.position, {}, TouchPhase::Stationary};

    for (const auto& e : events) {
        if (auto* t = std::get_if<TouchEvent>(&e)) {
            auto it = fingers.find(t->fingerId);
            // Movement since the finger's last known position: from x 10 to x 25 gives 15. A
            // finger that just began, or was not known, gets zero.
            Vector2 delta = (it != fingers.end() && t->phase != TouchPhase::Began) ? t->position - it->second.position
                                                                                   : Vector2{};
            fingers[t->fingerId] = Touch{t->fingerId, t->position, delta, t->phase};
            if (t->fingerId == 0) {
                // Finger 0 presses the button on Began, releases it on Ended or Canceled, and
                // otherwise only moves the pointer.
                if (t->phase == TouchPhase::Began) ApplyMouse(s, 0, true, t->position);
                else if (!Live(t->phase)) ApplyMouse(s, 0, false, t->position);
                else s.mouse = t->position;
            }
        } else if (auto* m = std::get_if<MouseEvent>(&e)) {
            ApplyMouse(s, m->button, m->down, m->position);
        } else if (auto* mv = std::get_if<MoveEvent>(&e)) {
            s.mouse = mv->position;
        } else if (auto* k = std::get_if<KeyEvent>(&e)) {
            ApplyButton(s.keysHeld, s.keysDown, s.keysUp, k->key, k->down);
        }
    }
    s.touches.clear();
    // The map is ordered by key, so touches are listed by ascending finger id, whatever order the
    // events came in.
    for (auto& [id, t] : fingers) s.touches.push_back(t);
}

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

// The index is a position in the current list, not a finger id; a negative or too large one
// throws.
Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    if (index < 0 || static_cast<size_t>(index) >= t.size())
        throw std::out_of_range("Touch index " + std::to_string(index) + " out of range");
    return t[static_cast<size_t>(index)];
}

// The reference shows the live list, whose contents the next BeginFrame or Reset replaces.
const std::vector<Touch>& Input::touches() { return State().touches; }
bool Input::GetMouseButtonDown(int button) { return State().mouseDown.count(button) > 0; }
bool Input::GetMouseButton(int button) { return State().mouseHeld.count(button) > 0; }
bool Input::GetMouseButtonUp(int button) { return State().mouseUp.count(button) > 0; }
Vector2 Input::mousePosition() { return State().mouse; }
bool Input::GetKeyDown(KeyCode key) { return State().keysDown.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return State().keysHeld.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return State().keysUp.count(key) > 0; }
// Mouse buttons count too, and so does a touch of finger 0, which presses button 0.
bool Input::anyKeyDown() { return !State().keysDown.empty() || !State().mouseDown.empty(); }

namespace {
// Only the queue is touched here, so queued input is invisible to the getters until BeginFrame.
void Queue(Event e) {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    s.queued.push_back(std::move(e));
}
}  // namespace

void Input::QueueTouch(int fingerId, Vector2 position, TouchPhase phase) { Queue(TouchEvent{fingerId, position, phase}); }
void Input::QueueMouseButton(int button, bool down, Vector2 position) { Queue(MouseEvent{button, down, position}); }
void Input::QueueMousePosition(Vector2 position) { Queue(MoveEvent{position}); }
void Input::QueueKey(KeyCode key, bool down) { Queue(KeyEvent{key, down}); }

// Drops waiting events as well as the current state; otherwise old input would surface at the next
// BeginFrame. Held buttons vanish without being reported as released.
void Input::Reset() {
    auto& s = State();
    {
        std::lock_guard lock(s.queueMutex);
        s.queued.clear();
    }
    s.touches.clear();
    s.mouseHeld.clear();
    s.mouseDown.clear();
    s.mouseUp.clear();
    s.mouse = {};
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
}

}  // namespace engine
