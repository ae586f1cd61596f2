/*
 * Animates values over time through getters, setters and an easing function. The factory methods
 * put a new tween in the runner's added list; each Update, StepAll merges that list into the
 * active one, advances every unfinished tween by scaled or unscaled time and removes the finished
 * ones. Advance returns the time it did not use, which lets a Sequence, itself a tween, hand the
 * rest to its next item. A tween that completes by itself goes through Finish, which ends in Kill,
 * so kill callbacks and waiting tasks are served from one place.
 */
#include "platform/engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/behaviour.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

float Linear(float p, int) { return p; }
Tweens::EaseFunction& EaseFn() {
    static Tweens::EaseFunction fn = &Linear;
    return fn;
}

// Steps the tweens of its world; lives on a kept, hidden object.
class TweenRunner : public Behaviour {
public:
    std::vector<Tween::Ptr> active;
    std::vector<Tween::Ptr> added;
    std::vector<const Tween*> nested;  // appended to a sequence since the last step
    int ExecutionOrder() const override { return 10000; }
    void Update() override { Tweens::StepAll(Time::deltaTime(), Time::unscaledDeltaTime()); }
    void OnDestroy() override {
        active.clear();
        added.clear();
    }
};

Ref<TweenRunner>& Current() {
    static Ref<TweenRunner> runner;
    return runner;
}

// Queries pass false so that counting or killing tweens does not create the hidden object. Without
// a current world nothing is created, and a tween registered then is not stepped.
TweenRunner* Runner(bool create) {
    if (auto* r = Current().Get()) return r;
    if (!create || !World::Current()) return nullptr;
    auto* go = GameObject::Create("[Tweens]");
    go->set_hideFlags(HideFlags::HideAndDontSave);
    Object::DontDestroyOnLoad(go);
    auto* r = go->AddComponent<TweenRunner>();
    Current() = r;
    return r;
}

template <class T> class ValueTween : public Tween {
public:
    // hasTarget_ tells "no target was given" from "the target is gone", as the reference reads
    // null in both cases.
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float d, const Object* target)
        : Tween(d), get_(std::move(get)), set_(std::move(set)), end_(end), target_(target), hasTarget_(target) {}
    std::function<T(T from, T end)> adjustEnd;

protected:
    void OnStart() override {
        // The start value is read at the first step after the delay, not at creation, so changes
        // made in between are respected.
        from_ = get_();
        if (adjustEnd) end_ = adjustEnd(from_, end_);
    }
    // Going from 2 to 10, an eased value of 0.25 sets 4; a value outside 0..1 goes past an end.
    void Apply(float e) override { set_(from_ + (end_ - from_) * e); }
    bool TargetAlive() const override { return !hasTarget_ || target_.Get() != nullptr; }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{};
    T end_;
    Ref<const Object> target_;
    bool hasTarget_;
};

// The shorter way round, within -180..180: from 350 to 10 the difference is -340, which becomes
// +20.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

Tween::Ptr Register(Tween::Ptr t) {
    // New tweens wait in added because a callback may register one while StepAll is walking
    // active.
    if (auto* r = Runner(true)) r->added.push_back(t);
    return t;
}

}  // namespace

float Tween::Eased(float t) const { return Tweens::Evaluate(t, ease_); }

rt::Task<void> Tween::AsyncWaitForKill() {
    if (killed_) return rt::CompletedTask();
    if (!killSource_) killSource_ = std::make_shared<rt::TaskCompletionSource<void>>();
    return killSource_->GetTask();
}

void Tween::Finish() {
    // Set before the callback, so that a Kill(true) made inside it does not complete the tween
    // twice.
    completed_ = true;
    if (onComplete_) {
        // The copy keeps the function alive should the callback replace onComplete_. An exception
        // is logged, so the kill below still happens.
        auto fn = onComplete_;
        try {
            fn();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    Kill(false);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !completed_) {
        if (auto* seq = dynamic_cast<Sequence*>(this)) {
            // Infinite time makes AdvanceItems run every remaining item to its end.
            seq->AdvanceItems(std::numeric_limits<float>::infinity());
        } else {
            // A tween that never ran still has to read its start value, which Apply computes from.
            if (!started_) {
                started_ = true;
                OnStart();
            }
            // An even number of yoyo loops ends where it began: 2 loops go out and back and finish
            // at 0, 3 finish at 1.
            const bool back = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
            Apply(Eased(back ? 0.0f : 1.0f));
        }
        // The setter or an item's callback may have killed this tween already.
        if (killed_) return;
        completed_ = true;
        if (onComplete_) onComplete_();
    }
    // Set before the callbacks, so a nested Kill returns at once.
    killed_ = true;
    OnKilled();
    if (onKill_) onKill_();
    if (killSource_) killSource_->TrySetResult();
}

float Tween::Advance(float dt) {
    if (killed_ || completed_) return dt;
    if (!TargetAlive()) {
        Kill();
        return dt;
    }
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return 0;
        // Only the time beyond the delay goes on: with a delay of 1, 0.9 elapsed and a step of
        // 0.3, the tween starts with 0.2.
        dt = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    if (!started_) {
        started_ = true;
        OnStart();
    }
    if (auto* seq = dynamic_cast<Sequence*>(this)) return seq->AdvanceItems(dt);
    // Handled apart because the loop below would never end for an endless tween of no length, and
    // the division would be by zero.
    if (duration_ <= 0) {
        Apply(Eased(1));
        Finish();
        return dt;
    }
    position_ += dt;
    // One long step may cross several loops: with duration 1, 3 loops and position 2.3, two loops
    // are counted and the third stands at 0.3.
    while (position_ >= duration_) {
        if (loops_ < 0 || completedLoops_ + 1 < loops_) {
            completedLoops_++;
            position_ -= duration_;
            continue;
        }
        // The last loop is not counted yet, so with 2 yoyo loops the counter is 1 here and the
        // value ends at its start, as in Kill.
        const bool back = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
        Apply(Eased(back ? 0.0f : 1.0f));
        const float left = position_ - duration_;
        Finish();
        return left;
    }
    const float t = position_ / duration_;
    const bool back = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
    // Mirroring the progress before easing makes the way back retrace the same curve.
    Apply(Eased(back ? 1 - t : t));
    return 0;
}

Sequence* Sequence::Append(Tween* t) {
    if (!t) return this;
    // Notes the tween so that StepAll takes it off the runner's lists; otherwise it would advance
    // twice a frame. The raw pointer is only compared, not followed.
    if (auto* r = Runner(false)) r->nested.push_back(t);
    items_.push_back({t->shared_from_this(), 0, nullptr});
    return this;
}
Sequence* Sequence::AppendInterval(float seconds) {
    items_.push_back({nullptr, seconds, nullptr});
    return this;
}
Sequence* Sequence::AppendCallback(std::function<void()> fn) {
    items_.push_back({nullptr, 0, std::move(fn)});
    return this;
}

float Sequence::AdvanceItems(float dt) {
    float remaining = dt;
    auto self = shared_from_this();  // a callback may drop the last outside reference
    while (index_ < items_.size()) {
        if (killed_) return 0;
        Item& item = items_[index_];
        if (item.callback) {
            // The copy and the early index step let the callback change the sequence: an append
            // may move the items in memory, and a Kill(true) must not run this callback again.
            auto fn = item.callback;
            ++index_;
            try {
                fn();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
            continue;
        }
        if (!item.tween) {
            // With an interval of 0.5 and 0.3 already waited, a step of 0.5 uses 0.2 and passes
            // 0.3 on. Infinite time stays infinite.
            const float left = item.interval - inItem_;
            if (remaining < left) {
                inItem_ += remaining;
                return 0;
            }
            remaining -= left;
            inItem_ = 0;
            ++index_;
            continue;
        }
        if (std::isinf(remaining)) {
            item.tween->Kill(true);
        } else {
            remaining = item.tween->Advance(remaining);
            // An unfinished tween has used all the time, so the sequence waits at this item.
            if (!item.tween->Finished()) return 0;
        }
        ++index_;
    }
    // Infinite time comes from Kill(true), which does the completion itself once this returns.
    if (!killed_ && !completed_ && !std::isinf(remaining)) Finish();
    return std::isinf(remaining) ? 0 : remaining;
}

void Sequence::OnKilled() {
    // Items are stopped where they are; those already killed ignore the call.
    for (auto& item : items_)
        if (item.tween) item.tween->Kill(false);
}

void Tweens::SetEaseFunction(EaseFunction fn) { EaseFn() = fn ? fn : &Linear; }
float Tweens::Evaluate(float progress, int easeCode) { return EaseFn()(progress, easeCode); }

Tween::Ptr Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                      const Object* target) {
    return Register(std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), end, duration, target));
}
Tween::Ptr Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration,
                      const Object* target) {
    return Register(std::make_shared<ValueTween<Vector3>>(std::move(getter), std::move(setter), end, duration, target));
}
Tween::Ptr Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
    // The lambdas hold a bare pointer. Passing t as target as well lets Advance kill the tween
    // before using it once the transform is gone.
    return To([t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); }, end, duration, t);
}
Tween::Ptr Tweens::Scale(Transform* t, Vector3 end, float duration) {
    return To([t] { return t->localScale(); }, [t](Vector3 v) { t->set_localScale(v); }, end, duration, t);
}
Tween::Ptr Tweens::LocalRotateFast(Transform* t, Vector3 endEuler, float duration) {
    auto tw = std::make_shared<ValueTween<Vector3>>([t] { return t->localEulerAngles(); },
                                                     [t](Vector3 v) { t->set_localEulerAngles(v); }, endEuler, duration, t);
    // From 350 to 10 the end becomes 370, so the angle climbs 20 degrees instead of running back
    // 340.
    tw->adjustEnd = [](Vector3 from, Vector3 end) {
        return Vector3{from.x + DeltaAngle(from.x, end.x), from.y + DeltaAngle(from.y, end.y),
                       from.z + DeltaAngle(from.z, end.z)};
    };
    return Register(tw);
}
Tween::Ptr Tweens::Fade(CanvasGroup* g, float end, float duration) {
    return To([g] { return g->alpha(); }, [g](float a) { g->set_alpha(a); }, end, duration, g);
}
Tween::Ptr Tweens::FadeMaterial(std::shared_ptr<Material> m, float end, float duration, const Object* owner) {
    return To([m] { return m->color().a; },
              [m](float a) {
                  // The colour is read afresh each step, so red, green and blue set elsewhere
                  // meanwhile survive the fade.
                  Color c = m->color();
                  c.a = a;
                  m->set_color(c);
              },
              end, duration, owner);
}
Tween::Ptr Tweens::FillAmount(Image* i, float end, float duration) {
    return To([i] { return i->fillAmount(); }, [i](float f) { i->set_fillAmount(f); }, end, duration, i);
}
std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto s = std::make_shared<Sequence>();
    // Registered while empty: items must be added before it is next stepped, as a sequence with
    // none left finishes at once.
    Register(s);
    return s;
}

void Tweens::KillAll() {
    auto* r = Runner(false);
    if (!r) return;
    // Works on a copy, since kill callbacks may register tweens and so change the lists.
    auto all = r->active;
    all.insert(all.end(), r->added.begin(), r->added.end());
    for (auto& t : all) t->Kill(false);
    r->active.clear();
    r->added.clear();
}

size_t Tweens::ActiveCount() {
    auto* r = Runner(false);
    if (!r) return 0;
    size_t n = 0;
    for (auto& t : r->active) n += t->IsActive();
    for (auto& t : r->added) n += t->IsActive();
    return n;
}

void Tweens::StepAll(float scaledDt, float unscaledDt) {
    auto* r = Runner(false);
    if (!r) return;
    auto isNested = [r](const Tween::Ptr& t) {
        return std::find(r->nested.begin(), r->nested.end(), t.get()) != r->nested.end();
    };
    // Tweens appended to a sequence are stepped by it.
    if (!r->nested.empty()) {
        // Runs before the merge and covers both lists, as a tween may be appended in the frame it
        // was made or later.
        auto drop = [&](std::vector<Tween::Ptr>& v) { v.erase(std::remove_if(v.begin(), v.end(), isNested), v.end()); };
        drop(r->active);
        drop(r->added);
        r->nested.clear();
    }
    r->active.insert(r->active.end(), r->added.begin(), r->added.end());
    r->added.clear();
    const size_t n = r->active.size();
    // Tweens registered by callbacks wait for the next step. The second test covers a callback
    // that calls KillAll and empties the list, and the copied pointer keeps the current tween
    // alive meanwhile.
    for (size_t i = 0; i < n && i < r->active.size(); ++i) {
        Tween::Ptr t = r->active[i];
        if (!t->Finished()) t->Advance(t->IsUnscaled() ? unscaledDt : scaledDt);
    }
    r->active.erase(std::remove_if(r->active.begin(), r->active.end(), [](const Tween::Ptr& t) { return t->Finished(); }),
                    r->active.end());
}

}  // namespace engine
