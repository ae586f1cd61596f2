#pragma once
// Touch, mouse-button and key input as seen by one frame. The host (window, headless runner, test)
// queues events for the next frame from any thread; the world calls Input::BeginFrame() at the start
// of every frame, which makes the queued events the current frame's input. Everything else is read
// on the main thread during the frame.
//
// A touch of the first finger also drives mouse button 0 (down when it begins, up when it ends or is
// cancelled), so code that asks for "the primary pointer went down this frame" works with both.
#include <vector>

#include "platform/engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the finger's previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Letters and punctuation have their ASCII values (letters lower case); keypad digits are separate.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

class Input {
public:
    // --- read during a frame (main thread) ---
    static int touchCount();
    static Touch GetTouch(int index);  // throws std::out_of_range for a bad index
    static const std::vector<Touch>& touches();
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vector2 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // --- the host's side (any thread): events for the next frame ---
    // One touch sample per finger and frame; a finger whose last phase was Began/Moved/Stationary and
    // that gets no sample is reported Stationary at its last position.
    static void QueueTouch(int fingerId, Vector2 position, TouchPhase phase);
    static void QueueMouseButton(int button, bool down, Vector2 position);
    static void QueueMousePosition(Vector2 position);
    static void QueueKey(KeyCode key, bool down);

    // The world calls this first in every frame: this frame's input becomes the events queued
    // since the previous call.
    static void BeginFrame();
    // Drops all state and queued events. For tests.
    static void Reset();
};

}  // namespace engine
