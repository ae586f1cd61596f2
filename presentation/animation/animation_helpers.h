#pragma once
// Animation helpers: waits on the clips an animator plays, clip replacement through override
// controllers, value animations over real time with an easing, a few vector, rectangle and byte
// helpers, and a component that dispatches animation events by name. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/interpolation_easings.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/texture/texture2d.h"
#include "presentation/ui/multicast_action.h"

namespace Quorim {

struct AnimationHelpersVersion {
    static constexpr const char* Version = "1.1.0";
};

// (base clip, override clip) pairs of an override controller, with access by base clip name.
class AnimationClipOverrides : public std::vector<engine::AnimationClipPair> {
public:
    explicit AnimationClipOverrides(int capacity) { reserve(static_cast<size_t>(capacity < 0 ? 0 : capacity)); }
    std::shared_ptr<engine::AnimationClip> Get(const std::string& name) const;
    void Set(const std::string& name, std::shared_ptr<engine::AnimationClip> clip);
};

class AnimatorControllerExtensions {
public:
    static void OnNextClipFinished(engine::Animator* animator, std::function<void()> action) {
        OnNextClipFinished(animator, 0, std::move(action));
    }
    // Waits until the layer moves on to another clip, then until that clip's length has passed.
    static void OnNextClipFinished(engine::Animator* animator, int layer, std::function<void()> action);
    static void OnClipFinished(engine::Animator* animator, std::function<void()> action) {
        OnClipFinished(animator, 0, std::move(action));
    }
    // When the layer plays a clip: its length of real time later, the action.
    static void OnClipFinished(engine::Animator* animator, int layer, std::function<void()> action);
    static std::optional<engine::AnimatorClipInfo> GetCurrentClipInfo(engine::Animator* animator, int layer);
    static std::shared_ptr<engine::AnimatorOverrideController> GetOverrideController(engine::AnimatorController* controller);
    static void ReplaceAnimationBy(engine::AnimatorOverrideController* controller, const std::string& clipName,
                                   std::shared_ptr<engine::AnimationClip> clip);
    static void ReplaceAllAnimationsBy(engine::AnimatorOverrideController* controller,
                                       std::shared_ptr<engine::AnimationClip> clip);
    static void ReplaceAllAnimationsBy(engine::AnimatorOverrideController* controller,
                                       const std::vector<std::pair<std::string, std::shared_ptr<engine::AnimationClip>>>& clips);
    // The wait of a clip of that length, in milliseconds (halves to the even neighbour).
    static int ClipWaitMilliseconds(float lengthSeconds);
};

class ValueExtension {
public:
    static constexpr engine::Vector2 centeredPivot{0.5f, 0.5f};

    static void IncrementTo(int start, int target, float duration, std::function<void(int)> step,
                            std::function<void()> finish, Easings::Functions easing);
    static void IncrementTo(float start, float target, float duration, std::function<void(float)> step,
                            std::function<void()> finish, Easings::Functions easing);
    static void IncrementTo(engine::Vector2 start, engine::Vector2 target, float duration,
                            std::function<void(engine::Vector2)> step, std::function<void()> finish, Easings::Functions easing);
    static void IncrementTo(engine::Vector3 start, engine::Vector3 target, float duration,
                            std::function<void(engine::Vector3)> step, std::function<void()> finish, Easings::Functions easing);
    static engine::Vector2 DegreeToVector2(float degrees);
    static engine::Vector2 RadianToVector2(float radians);
    static bool AlmostEqual(float a, float b, float epsilon) { return std::abs(a - b) < epsilon; }
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees);
    static engine::Vector2 Random(engine::Vector2 v, float range) { return Random(v, range, range); }
    static engine::Vector2 Random(engine::Vector2 v, float rangeX, float rangeY);
    static std::vector<uint8_t> ToByteArray(const std::string& text);
    static std::shared_ptr<engine::Texture2D> ToTexture2D(const std::vector<uint8_t>& bytes, int width, int height);
    static std::shared_ptr<engine::Sprite> ToSprite(const std::vector<uint8_t>& bytes, int width, int height);
    static int GetClosestPowerOf2(int value);
    static engine::Rect Rescaled(engine::Rect r, float multiplier);
    static engine::Rect WithPadding(engine::Rect r, int padding);
};

class AnimationEventsListener : public engine::Behaviour {
public:
    using Listener = MulticastAction::Handler;
    struct GenericListener {
        const void* target;
        std::string operation;
        std::function<void(const std::string&)> call;
        bool operator==(const GenericListener& o) const { return target == o.target && operation == o.operation; }
    };
    void AddEventListener(const std::string& eventName, Listener callback);
    void RemoveEventListener(const std::string& eventName, const Listener& callback);
    void AddGenericListener(GenericListener callback) { _genericListeners.push_back(std::move(callback)); }
    void RemoveGenericListener(const GenericListener& callback);
    // Called by animation events with their name.
    void Raise(const std::string& eventName);

private:
    std::vector<std::pair<std::string, std::vector<Listener>>> _listeners;
    std::vector<GenericListener> _genericListeners;
};

}  // namespace Quorim
