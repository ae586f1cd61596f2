// The tween engine: eased values over game or unscaled time, loops, sequences, kill and complete.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/tween/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "support/engine_world.h"

namespace {

// Steps an engine world in fixed frames of 0.1 s and compares tweened values with the point they
// should have reached: a one-second tween is half done after five frames. Tweens sit in a list
// shared through `Tweens`, so ActiveCount shows when finished or ended ones leave it. Callbacks
// capture test locals by reference, which must outlive the tweens using them. A separate test at
// the end covers clipboard text and the on-screen keyboard.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int n) { env.Frames(n, 0.1); }
    testsupport::EngineWorld env;
};

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
    auto* go = engine::GameObject::Create("t");
    float scaled = 0, unscaled = 0;
    engine::Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1);
    // SetUpdate(true) makes this tween follow unscaled time; the one above keeps to game time.
    engine::Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)->SetUpdate(true);
    engine::Time::set_timeScale(0);
    Frames(5);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4);
    // 1.2 s in all: the value stops at its end instead of overshooting.
    Frames(7);
    EXPECT_FLOAT_EQ(unscaled, 1);
    // The paused tween still counts as active.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 1u) << "the finished one is dropped";
    engine::Time::set_timeScale(1);
    Frames(12);
    EXPECT_FLOAT_EQ(scaled, 1);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
    (void)go;
}

TEST_F(TweenTest, SequencesPlayInOrderAndKillWithoutCompletingUnlessAsked) {
    auto* go = engine::GameObject::Create("t");
    std::vector<std::string> order;
    auto seq = engine::Tweens::NewSequence();
    // Timeline: move until 0.5 s, pause until 0.8 s, then the callback and the sequence's own
    // completion.
    seq->Append(engine::Tweens::LocalMove(go->transform(), {10, 0, 0}, 0.5f)->OnComplete([&] { order.push_back("move"); }));
    seq->AppendInterval(0.3f);
    seq->AppendCallback([&] { order.push_back("callback"); });
    seq->OnComplete([&] { order.push_back("done"); });
    // 0.3 s of a 0.5 s move to 10 gives 6.
    Frames(3);
    EXPECT_NEAR(go->transform()->localPosition().x, 6, 1e-3);
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"move"}));
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "callback", "done"}));
    EXPECT_FALSE(seq->IsActive());

    bool completed = false;
    auto killed = engine::Tweens::Scale(go->transform(), {2, 2, 2}, 1)->OnComplete([&] { completed = true; });
    // Taken before Kill, so it can observe the kill.
    auto waiter = killed->AsyncWaitForKill();
    Frames(2);
    killed->Kill();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(waiter.IsCompleted());
    auto done = engine::Tweens::Scale(go->transform(), {3, 3, 3}, 1)->OnComplete([&] { completed = true; });
    // Complete jumps to the end value and runs OnComplete without a frame passing.
    done->Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndDestroyedTargetsEndTheirTweens) {
    auto* a = engine::GameObject::Create("a");
    auto* group = a->AddComponent<engine::CanvasGroup>();
    // Alpha starts at 1, so two one-second legs run 1 to 0 and back to 1.
    engine::Tweens::Fade(group, 0, 1)->SetLoops(2, engine::LoopType::Yoyo);
    Frames(5);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
    Frames(10);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4) << "on its way back";
    Frames(6);
    EXPECT_NEAR(group->alpha(), 1, 1e-4);

    auto forever = engine::Tweens::Fade(group, 0, 1);  // the handle keeps the tween readable
    // -1 repeats without end; after 2.5 s the tween is still active.
    forever->SetLoops(-1);
    Frames(25);
    EXPECT_TRUE(forever->IsActive());
    // Nothing kills the tween directly: losing its target ends it.
    engine::Object::Destroy(a);
    Frames(2);
    EXPECT_FALSE(forever->IsActive());
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
}

}  // namespace

#include "platform/engine/clipboard.h"

namespace {

TEST(ClipboardTest, TheClipboardKeepsTextAndTheKeyboardTracksItsState) {
    engine::Clipboard::Set("copied");
    EXPECT_EQ(engine::Clipboard::Get(), "copied");
    auto first = engine::TouchScreenKeyboard::Open("a");
    EXPECT_TRUE(engine::TouchScreenKeyboard::visible());
    // Opening a second keyboard takes the focus from the first.
    auto second = engine::TouchScreenKeyboard::Open("b");
    EXPECT_EQ(first->status, engine::TouchScreenKeyboard::Status::LostFocus);
    second->text += "c";
    second->Close(true);
    EXPECT_FALSE(engine::TouchScreenKeyboard::visible());
    // The text given to Open is the starting text, and edits stay readable after closing.
    EXPECT_EQ(second->text, "bc");
}

}  // namespace
