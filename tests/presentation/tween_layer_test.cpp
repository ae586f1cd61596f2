// The tween layer: entries with a start offset, To and By, fades, sequences in order or in
// parallel, a missing target, and plays that let their runners go when they end.
#include <gtest/gtest.h>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "presentation/tween/drav_tween.h"
#include "presentation_fixture.h"

namespace {

using namespace Quorim;

class TweenLayerTest : public presentationtest::PresentationTest {
protected:
    // Sets just the fields the cases share. From, To, StartOffset and AnimationMethod keep their
    // defaults unless a test changes them.
    static DravTweenData Entry(engine::GameObject* target, AnimationTypes type, float delay, float duration) {
        DravTweenData d;
        d.Target = target;
        d.AnimationType = type;
        d.Delay = delay;
        d.Duration = duration;
        return d;
    }
};

TEST_F(TweenLayerTest, EntriesSnapToTheirStartThenTweenToOrBy) {
    auto* go = engine::GameObject::Create("t");
    // Starts away from From, so the snap to the origin can be told from an object that was never
    // touched.
    go->transform()->set_localPosition({5, 5, 5});
    DravTweenData move = Entry(go, AnimationTypes::Move, 0.5f, 1);
    move.From = {0, 0, 0};
    move.To = {10, 0, 0};
    DravTweenRunner runner;
    runner.Play(move);
    Frames(3, 0.1);
    EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{0, 0, 0})) << "snapped, waiting its delay";
    // Sixteen frames of 0.1 s in all make 1.6 s, just past the 0.5 s delay plus the 1 s tween.
    Frames(13, 0.1);
    EXPECT_NEAR(go->transform()->localPosition().x, 10, 1e-4);

    DravTweenData scale = Entry(go, AnimationTypes::Scale, 0, 0.2f);
    scale.StartOffset = false;
    // By adds To to the current value: a scale of 1 becomes 1.1 in x, and the 0 in z leaves that
    // axis at 1.
    scale.AnimationMethod = AnimationMethods::By;
    scale.To = {0.1f, 0.1f, 0};
    runner.Play(scale);
    Frames(5, 0.1);
    EXPECT_NEAR(go->transform()->localScale().x, 1.1f, 1e-5);
    EXPECT_NEAR(go->transform()->localScale().z, 1, 1e-5);

    auto* ui = engine::GameObject::Create("ui");
    ui->AddComponent<engine::RectTransform>();
    DravTweenData fade = Entry(ui, AnimationTypes::Fade, 0, 0.2f);
    fade.StartOffset = false;
    // A fade reads its target alpha from the x component alone.
    fade.To = {0.25f, 0, 0};
    runner.Play(fade);
    ASSERT_NE(ui->GetComponent<engine::CanvasGroup>(), nullptr) << "a canvas group is added";
    Frames(5, 0.1);
    EXPECT_NEAR(ui->GetComponent<engine::CanvasGroup>()->alpha(), 0.25f, 1e-5);

    int ended = 0;
    DravTweenData lost = Entry(nullptr, AnimationTypes::Move, 0, 1);
    lost.OnFinishedCallback.AddListener([&] { ++ended; });
    // With no target there is nothing to wait for, so the finish callback runs inside Play, before
    // any frame. Whoever waits on it is not left hanging.
    runner.Play(lost);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(env.log().Contains("Tried to animate an object with no target"));
}

TEST_F(TweenLayerTest, SequencesEndAfterTheirEntriesInOrderOrTogether) {
    auto* go = engine::GameObject::Create("t");
    struct Case {
        SequenceMethod method;
        // Parallel lasts as long as its longest entry, max(0.2 + 0.3, 1) = 1 s or 10 frames. In
        // sequence the entries add up: 0.5 + 1 = 1.5 s or 15 frames.
        int framesBeforeEnd;  // of 0.1 s
    } cases[] = {{SequenceMethod::Parallel, 10}, {SequenceMethod::Sequence, 15}};
    for (auto& c : cases) {
        DravTweenSequence seq;
        seq.method = c.method;
        seq.tweenDatas = {Entry(go, AnimationTypes::Move, 0.2f, 0.3f), Entry(go, AnimationTypes::Scale, 0, 1)};
        int finished = 0;
        seq.OnFinishedCallback.AddListener([&] { ++finished; });
        seq.Play();
        seq.Play();  // a second play runs beside the first
        // Two plays of two entries each hold four runners, and each play reports its own end.
        EXPECT_EQ(seq.RunnerCount(), 4u);
        // Stops one frame short of the end, and the two frames that follow go one past it. The end
        // is thus pinned to within a frame without depending on float rounding.
        Frames(c.framesBeforeEnd - 1, 0.1);
        EXPECT_EQ(finished, 0) << static_cast<int>(c.method);
        Frames(2, 0.1);
        EXPECT_EQ(finished, 2) << static_cast<int>(c.method);
        EXPECT_EQ(seq.RunnerCount(), 0u) << "ended plays let their runners go";
        EXPECT_EQ(seq.RunningPlayCount(), 0u);
    }
    DravTweenSequence stopped;
    stopped.tweenDatas = {Entry(go, AnimationTypes::Move, 0, 1)};
    int finished = 0;
    stopped.OnFinishedCallback.AddListener([&] { ++finished; });
    stopped.Play();
    stopped.Stop();
    // Runs 1.5 s, well past the 1 s the entry would have taken, so a late end would be counted.
    Frames(15, 0.1);
    EXPECT_EQ(finished, 0) << "a stop never reports an end";
}

}  // namespace
