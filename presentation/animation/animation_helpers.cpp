/*
 * Waits for animator clips, steps values over time, edits clip overrides, converts small values
 * and dispatches named animation events. Work that spans frames runs as routines on the
 * MainThreadExecutor service, so that service must be registered before OnNextClipFinished or
 * IncrementTo is called. Clip waits poll the animator once per frame and then switch to a timed
 * delay. Override edits work on a copy that takes effect when it is applied back to the
 * controller.
 */
#include "presentation/animation/animation_helpers.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/engine/debug_log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/runtime/task_delay.h"
#include "platform/runtime/task_errors.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim {
namespace {

// Looked up on each call and not cached, so no pointer is kept if the service is replaced.
MainThreadExecutor& Executor() {
    auto* executor = ServicesManager::Instance().GetService<MainThreadExecutor>();
    if (!executor) throw rt::NullReferenceException("Object reference not set to an instance of an object (MainThreadExecutor)");
    return *executor;
}

// Called before a routine is started, so a bad animator fails in the caller and not later inside
// the executor.
void RequireAnimator(engine::Animator* animator) {
    if (!engine::Object::IsAlive(animator))
        throw rt::NullReferenceException("Object reference not set to an instance of an object (Animator)");
}

// Remembers the clip playing at the start, polls until another one takes its place, then hands
// over to OnClipFinished to wait out the new clip. With an idle clip at the start and a 0.5 s run
// clip after it, the action comes about 500 ms after the change is seen. If no clip is playing at
// the start, or the animator is destroyed while polling, the routine ends without the action.
engine::Routine NextClip(engine::Ref<engine::Animator> animator, int layer, std::function<void()> action) {
    auto first = AnimatorControllerExtensions::GetCurrentClipInfo(animator.Get(), layer);
    if (!first) co_return;
    auto kept = first->clip;
    for (;;) {
        co_await engine::NextFrame{};
        // Fetched anew each frame because the animator may have been destroyed during the wait.
        engine::Animator* a = animator.Get();
        if (!a) co_return;
        auto now = AnimatorControllerExtensions::GetCurrentClipInfo(a, layer);
        // Clips are compared by identity, so a restart of the same clip is no change, and a frame
        // without clip info is passed over.
        if (now && now->clip != kept) {
            AnimatorControllerExtensions::OnClipFinished(a, layer, action);
            co_return;
        }
    }
}

// Holds only the action and not the animator, so the action still runs if the animator is
// destroyed during the delay.
rt::Task<void> AfterDelay(int ms, std::function<void()> action) {
    co_await rt::Delay(ms);
    if (action) action();
}

// Steps once per frame by real time; the last call always gets the target.
engine::Routine Animate(float duration, Easings::Functions easing, std::function<void(float e)> at,
                        std::function<void()> atEnd) {
    float timer = 0;
    // Kept in double: a float clock would lose sub-frame precision as uptime grows, so only the
    // small difference is narrowed.
    double last = engine::Time::realtimeSinceStartupAsDouble();
    // With a duration of 1 and frames of 0.4 s, the eased values are taken at 0, 0.4 and 0.8; the
    // timer then reads 1.2 and only atEnd runs, so no fraction above 1 is passed on. A duration of
    // zero or less goes straight to atEnd.
    while (timer < duration) {
        at(Easings::Interpolate(timer / duration, easing));
        co_await engine::NextFrame{};
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        timer += static_cast<float>(now - last);
        last = now;
    }
    atEnd();
}

}  // namespace

// Null has two meanings: no base clip has this name, or it has one without an override.
std::shared_ptr<engine::AnimationClip> AnimationClipOverrides::Get(const std::string& name) const {
    for (auto& [base, clip] : *this)
        if (base && base->name() == name) return clip;
    return nullptr;
}

// Changes only the first entry with that name; an unknown name is ignored and adds nothing.
void AnimationClipOverrides::Set(const std::string& name, std::shared_ptr<engine::AnimationClip> clip) {
    for (auto& [base, over] : *this)
        if (base && base->name() == name) {
            over = std::move(clip);
            return;
        }
}

std::optional<engine::AnimatorClipInfo> AnimatorControllerExtensions::GetCurrentClipInfo(engine::Animator* animator, int layer) {
    RequireAnimator(animator);
    auto infos = animator->GetCurrentAnimatorClipInfo(layer);
    if (infos.empty()) return std::nullopt;
    return infos.front();
}

int AnimatorControllerExtensions::ClipWaitMilliseconds(float lengthSeconds) {
    // The product in single precision: 0.0125 s is exactly 12.5 ms there, which goes to 12.
    const float ms = lengthSeconds * 1000.0f;
    // In the default rounding mode nearbyint sends ties to the even neighbour; std::round would
    // turn 12.5 into 13.
    return static_cast<int>(std::nearbyint(ms));
}

void AnimatorControllerExtensions::OnNextClipFinished(engine::Animator* animator, int layer, std::function<void()> action) {
    RequireAnimator(animator);
    Executor().StartCoroutine(NextClip(animator, layer, std::move(action)));
}

void AnimatorControllerExtensions::OnClipFinished(engine::Animator* animator, int layer, std::function<void()> action) {
    auto info = GetCurrentClipInfo(animator, layer);
    if (!info || !info->clip) return;
    // The wait is the clip's whole length counted from this call, which suits NextClip, as it
    // calls on the frame where it sees the new clip.
    AfterDelay(ClipWaitMilliseconds(info->clip->length), std::move(action));
}

std::shared_ptr<engine::AnimatorOverrideController> AnimatorControllerExtensions::GetOverrideController(
    engine::AnimatorController* controller) {
    return std::make_shared<engine::AnimatorOverrideController>(controller);
}

namespace {
// Returns a separate copy; callers must pass it to ApplyOverrides for their edits to count.
AnimationClipOverrides Read(engine::AnimatorOverrideController* c) {
    AnimationClipOverrides overrides(c->overridesCount());
    c->GetOverrides(overrides);
    return overrides;
}
}  // namespace

void AnimatorControllerExtensions::ReplaceAnimationBy(engine::AnimatorOverrideController* controller,
                                                      const std::string& clipName,
                                                      std::shared_ptr<engine::AnimationClip> clip) {
    AnimationClipOverrides overrides = Read(controller);
    for (auto& base : controller->runtimeAnimatorController()->animationClips())
        if (base->name() == clipName) {
            overrides.Set(clipName, clip);
            break;
        }
    controller->ApplyOverrides(overrides);
}

void AnimatorControllerExtensions::ReplaceAllAnimationsBy(engine::AnimatorOverrideController* controller,
                                                          std::shared_ptr<engine::AnimationClip> clip) {
    AnimationClipOverrides overrides = Read(controller);
    for (auto& base : controller->runtimeAnimatorController()->animationClips()) overrides.Set(base->name(), clip);
    controller->ApplyOverrides(overrides);
}

void AnimatorControllerExtensions::ReplaceAllAnimationsBy(
    engine::AnimatorOverrideController* controller,
    const std::vector<std::pair<std::string, std::shared_ptr<engine::AnimationClip>>>& clips) {
    AnimationClipOverrides overrides = Read(controller);
    // Pairs are applied in order, so for a repeated name the last clip wins, and names unknown to
    // the controller are skipped. Applying once after the loop covers the whole batch.
    for (auto& [name, clip] : clips) overrides.Set(name, clip);
    controller->ApplyOverrides(overrides);
}

void ValueExtension::IncrementTo(float start, float target, float duration, std::function<void(float)> step,
                                 std::function<void()> finish, Easings::Functions easing) {
    const float difference = target - start;
    // From 10 to 20, an eased value of 0.25 gives 12.5. The eased value is not clamped, so an
    // easing that leaves 0 to 1 steps outside the two ends.
    Executor().ExecuteRoutine(Animate(
        duration, easing, [step, start, difference](float e) { step(start + e * difference); },
        [step, target, finish] {
            // Passes the target itself and not a computed sum, so rounding cannot leave the value
            // slightly off. The step function is required, while finish may be empty.
            step(target);
            if (finish) finish();
        }));
}

void ValueExtension::IncrementTo(int start, int target, float duration, std::function<void(int)> step,
                                 std::function<void()> finish, Easings::Functions easing) {
    // The subtraction is done in int, so the distance between the two ends must fit in one.
    const float difference = static_cast<float>(target - start);
    const float initial = static_cast<float>(start);
    Executor().ExecuteRoutine(Animate(
        duration, easing, [step, initial, difference](float e) { step(static_cast<int>(initial + e * difference)); },
        [step, target, finish] {
            step(target);
            if (finish) finish();
        }));
}

void ValueExtension::IncrementTo(engine::Vector2 start, engine::Vector2 target, float duration,
                                 std::function<void(engine::Vector2)> step, std::function<void()> finish,
                                 Easings::Functions easing) {
    // Drives a scalar from 0 to 1 and blends both components with it: halfway from (0, 0) to (10,
    // 4) is (5, 2).
    IncrementTo(0.0f, 1.0f, duration, [step, start, target](float v) { step(start + (target - start) * v); }, finish, easing);
}

void ValueExtension::IncrementTo(engine::Vector3 start, engine::Vector3 target, float duration,
                                 std::function<void(engine::Vector3)> step, std::function<void()> finish,
                                 Easings::Functions easing) {
    IncrementTo(0.0f, 1.0f, duration, [step, start, target](float v) { step(start + (target - start) * v); }, finish, easing);
}

engine::Vector2 ValueExtension::DegreeToVector2(float degrees) {
    return RadianToVector2(degrees * std::numbers::pi_v<float> / 180.0f);
}
engine::Vector2 ValueExtension::RadianToVector2(float radians) { return {std::cos(radians), std::sin(radians)}; }

// Turns from the x axis toward the y axis: (1, 0) by 90 degrees becomes about (0, 1).
engine::Vector2 ValueExtension::Rotate(engine::Vector2 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vector2 ValueExtension::Random(engine::Vector2, float rangeX, float rangeY) {
    // Absolute values keep the lower bound from exceeding the upper one when a range is negative:
    // -3 spans -3 to 3.
    const float x = std::abs(rangeX), y = std::abs(rangeY);
    return {engine::Random::Range(-x, x), engine::Random::Range(-y, y)};
}

// Reads hex parts separated by dashes: "0A-FF" gives 10 and 255, and empty text gives no bytes. A
// part that does not start with a hex number, such as the empty one in "0A--FF", makes stoul
// throw. Only the low eight bits are kept, so "1FF" also gives 255.
std::vector<uint8_t> ValueExtension::ToByteArray(const std::string& text) {
    std::vector<uint8_t> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, '-')) out.push_back(static_cast<uint8_t>(std::stoul(part, nullptr, 16)));
    return out;
}

std::shared_ptr<engine::Texture2D> ValueExtension::ToTexture2D(const std::vector<uint8_t>& bytes, int width, int height) {
    auto t = std::make_shared<engine::Texture2D>(width, height);
    t->LoadImage(bytes);
    return t;
}

std::shared_ptr<engine::Sprite> ValueExtension::ToSprite(const std::vector<uint8_t>& bytes, int width, int height) {
    // The sprite's area comes from the width and height arguments, not from the decoded image.
    auto sprite = engine::Sprite::Create("", ToTexture2D(bytes, width, height),
                                         engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
    return sprite;
}

// Rounds up, never down: 5 and 8 give 8, 9 gives 16, and zero or less gives 1. The value must not
// exceed 2^30, the largest power of two that an int holds.
int ValueExtension::GetClosestPowerOf2(int value) {
    int p = 1;
    while (p < value) p <<= 1;
    return p;
}

engine::Rect ValueExtension::Rescaled(engine::Rect r, float m) {
    // Half of the size change goes to each side, which keeps the centre in place: (0, 0, 10, 20)
    // by 0.5 becomes (2.5, 5, 5, 10).
    return {r.x + r.width * (1 - m) / 2, r.y + r.height * (1 - m) / 2, r.width * m, r.height * m};
}

engine::Rect ValueExtension::WithPadding(engine::Rect r, int p) {
    const float f = static_cast<float>(p);
    // The size grows by twice the padding because both sides get it: (10, 10, 20, 20) with 5
    // becomes (5, 5, 30, 30).
    return {r.x - f, r.y - f, r.width + 2 * f, r.height + 2 * f};
}

// Keeps one entry per event name, with callbacks in the order added. Duplicates are not filtered,
// so a callback added twice runs twice per event.
void AnimationEventsListener::AddEventListener(const std::string& eventName, Listener callback) {
    for (auto& [name, list] : _listeners)
        if (name == eventName) {
            list.push_back(std::move(callback));
            return;
        }
    _listeners.push_back({eventName, {std::move(callback)}});
}

void AnimationEventsListener::RemoveEventListener(const std::string& eventName, const Listener& callback) {
    for (auto& [name, list] : _listeners)
        if (name == eventName) {
            for (auto it = list.begin(); it != list.end(); ++it)
                if (*it == callback) {
                    // Removes one registration and returns at once, as the erase invalidates the
                    // iterator. The entry stays even when its list becomes empty, and a later add
                    // reuses it.
                    list.erase(it);
                    return;
                }
            return;
        }
}

void AnimationEventsListener::RemoveGenericListener(const GenericListener& callback) {
    for (auto it = _genericListeners.begin(); it != _genericListeners.end(); ++it)
        if (*it == callback) {
            _genericListeners.erase(it);
            return;
        }
}

// Runs the listeners of that name first, then the generic ones, which get the name. An exception
// is logged and the next listener still runs. Because a copy is walked, a named listener removed
// during the event is still called this time, and one added waits for the next.
void AnimationEventsListener::Raise(const std::string& eventName) {
    for (auto& [name, list] : _listeners) {
        if (name != eventName) continue;
        // A listener that changes the listeners must not break the walk: walk a copy.
        const auto callbacks = list;
        for (auto& callback : callbacks) {
            try {
                callback();
            } catch (...) {
                engine::Debug::LogException(std::current_exception());
            }
        }
        // Needed for more than speed: a callback may have added a new event name and so moved the
        // storage of _listeners, after which this loop must not advance.
        break;
    }
    // Copied after the named callbacks have run, so a generic listener that one of them adds or
    // removes already counts for this event.
    const auto generic = _genericListeners;
    for (auto& g : generic) {
        try {
            if (g.call) g.call(eventName);
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
}

}  // namespace Quorim
