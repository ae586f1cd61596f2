#pragma once
// A small tween engine: a tween moves one value from where it is when it starts (after its delay)
// to an end value over a duration, eased, optionally looping (restart or back and forth); a
// sequence plays tweens, intervals and callbacks one after another.
//
// Tweens are stepped once per frame by a runner object of the current world (kept across scene
// loads), last in the Update phase, by game time or, with SetUpdate(true), by unscaled time, which
// runs on while the time scale is 0. A new tween takes its first step in the first pass after it
// was made. A tween that
// completes is killed; killed tweens are dropped from the runner at once. Killing never runs the
// completion callbacks unless asked (Kill(true)). A tween whose target object is destroyed is
// killed. Easing codes are evaluated by the easing function the program installs (linear until
// then).
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/runtime/task.h"

namespace engine {

class Transform;
class CanvasGroup;
class Image;
class Material;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;
    virtual ~Tween() = default;

    Tween* SetDelay(float seconds) { delay_ = seconds; return this; }
    Tween* SetEase(int easeCode) { ease_ = easeCode; return this; }
    // loops -1: forever.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return this; }
    Tween* SetUpdate(bool ignoreTimeScale) { unscaled_ = ignoreTimeScale; return this; }
    Tween* OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return this; }
    Tween* OnKill(std::function<void()> fn) { onKill_ = std::move(fn); return this; }

    float Delay() const { return delay_; }
    float Duration() const { return duration_; }
    int Loops() const { return loops_; }
    LoopType LoopKind() const { return loopType_; }
    bool IsUnscaled() const { return unscaled_; }
    bool IsActive() const { return !killed_; }
    bool IsComplete() const { return completed_; }
    // Without completing (callbacks of completion skipped) unless `complete`.
    void Kill(bool complete = false);
    // Jumps to the end, runs the completion callback, and is killed.
    void Complete() { Kill(true); }
    // Completes once the tween is killed (a completed tween is killed).
    rt::Task<void> AsyncWaitForKill();

    // Engine side: advances by dt (after the delay); returns the time left over once finished.
    float Advance(float dt);
    bool Finished() const { return completed_ || killed_; }

protected:
    explicit Tween(float duration) : duration_(duration) {}
    virtual void OnStart() {}
    // Sets the value at eased progress e (0 start, 1 end).
    virtual void Apply(float e) = 0;
    virtual bool TargetAlive() const { return true; }
    virtual void OnKilled() {}
    float Eased(float t) const;
    friend class Sequence;

    float duration_;

private:
    void Finish();
    float delay_ = 0;
    int ease_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onKill_;
    float delayElapsed_ = 0;
    float position_ = 0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    std::shared_ptr<rt::TaskCompletionSource<void>> killSource_;
};

class Sequence : public Tween {
public:
    Sequence() : Tween(0) {}
    Sequence* Append(Tween* t);
    Sequence* Append(const Tween::Ptr& t) { return Append(t.get()); }
    Sequence* AppendInterval(float seconds);
    Sequence* AppendCallback(std::function<void()> fn);
    size_t ItemCount() const { return items_.size(); }

protected:
    void Apply(float) override {}
    void OnKilled() override;

private:
    friend class Tween;
    float AdvanceItems(float dt);
    struct Item {
        Tween::Ptr tween;
        float interval = 0;
        std::function<void()> callback;
    };
    std::vector<Item> items_;
    size_t index_ = 0;
    float inItem_ = 0;
};

class Tweens {
public:
    using EaseFunction = float (*)(float progress, int easeCode);
    static void SetEaseFunction(EaseFunction fn);
    static float Evaluate(float progress, int easeCode);

    // A float moved from its value at start to `end`; the target bounds its life (null: none).
    static Tween::Ptr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                         const Object* target = nullptr);
    static Tween::Ptr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                         float duration, const Object* target = nullptr);
    static Tween::Ptr LocalMove(Transform* t, Vector3 end, float duration);
    static Tween::Ptr Scale(Transform* t, Vector3 end, float duration);
    // Each Euler angle by its shortest way.
    static Tween::Ptr LocalRotateFast(Transform* t, Vector3 endEuler, float duration);
    static Tween::Ptr Fade(CanvasGroup* g, float end, float duration);
    static Tween::Ptr FadeMaterial(std::shared_ptr<Material> m, float end, float duration, const Object* owner);
    static Tween::Ptr FillAmount(Image* i, float end, float duration);
    static std::shared_ptr<Sequence> NewSequence();

    // Kills every tween of the current world without completing them.
    static void KillAll();
    static size_t ActiveCount();
    // Steps the current world's tweens by the frame's time (the runner calls it).
    static void StepAll(float scaledDt, float unscaledDt);
};

}  // namespace engine
