/*
 * Feeds key, touch and mouse events into the static Input queue and checks what the polling calls
 * report after each BeginFrame. Queued events stay invisible until BeginFrame takes them in, and
 * the same call ends the "down" and "up" answers of the frame before. The first touch also acts as
 * mouse button 0. Since Input is shared static state, the fixture resets it on both sides of each
 * test.
 */
#include <gtest/gtest.h>

#include "platform/engine/input.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, QueuedEventsAppearOnlyInTheNextFrame) {
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueTouch(0, {10, 20}, TouchPhase::Began);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0);

    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::BeginFrame();  // nothing new: the key is held, no longer "down this frame"
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::QueueKey(KeyCode::Escape, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // One touch is still held from the first frame, but index 5 is past the end and throws.
    EXPECT_THROW(Input::GetTouch(5), std::out_of_range);
}

TEST_F(InputTest, TouchLifecycleDrivesThePrimaryMouseButton) {
    struct Frame {
        std::vector<std::tuple<int, Vector2, TouchPhase>> events;
        int touches;
        TouchPhase firstPhase;
        Vector2 firstDelta;
        bool mouseDown, mouseHeld, mouseUp;
    };
    // Touch 0 goes from (100, 200) to (110, 190), which gives the delta (10, -10). An ended or
    // cancelled touch still counts in the frame that reports it, so the fourth frame has two
    // touches and the next has one. Touch 1 never held the mouse button, so cancelling it gives no
    // mouse up. With no touches, the phase and delta of the row are not compared.
    const Frame frames[] = {
        {{{0, {100, 200}, TouchPhase::Began}}, 1, TouchPhase::Began, {0, 0}, true, true, false},
        {{}, 1, TouchPhase::Stationary, {0, 0}, false, true, false},
        {{{0, {110, 190}, TouchPhase::Moved}, {1, {5, 5}, TouchPhase::Began}}, 2, TouchPhase::Moved, {10, -10}, false, true, false},
        {{{0, {110, 190}, TouchPhase::Ended}}, 2, TouchPhase::Ended, {0, 0}, false, false, true},
        {{{1, {5, 5}, TouchPhase::Canceled}}, 1, TouchPhase::Canceled, {0, 0}, false, false, false},
        {{}, 0, TouchPhase::Began, {0, 0}, false, false, false},
    };
    int n = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(n++));
        for (const auto& [id, pos, phase] : f.events) Input::QueueTouch(id, pos, phase);
        Input::BeginFrame();
        ASSERT_EQ(Input::touchCount(), f.touches);
        if (f.touches > 0) {
            EXPECT_EQ(Input::GetTouch(0).phase, f.firstPhase);
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, f.firstDelta);
        }
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.mouseDown);
        EXPECT_EQ(Input::GetMouseButton(0), f.mouseHeld);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.mouseUp);
    }
    // The mouse stays where touch 0 ended; touch 1 at (5, 5) did not move it.
    EXPECT_EQ(Input::mousePosition(), (Vector2{110, 190}));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    Input::QueueMouseButton(0, true, {3, 4});
    Input::QueueMouseButton(1, true, {3, 4});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), (Vector2{3, 4}));
    Input::QueueMousePosition({7, 8});
    Input::QueueMouseButton(0, false, {7, 8});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Button 1 is still held, but anyKeyDown reports new presses only, and this frame has just a
    // release.
    EXPECT_FALSE(Input::anyKeyDown());
}

}  // namespace
