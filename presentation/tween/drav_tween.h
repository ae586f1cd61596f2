#pragma once
// The tween layer: editor-configured animation entries (DravTweenData) turned into running
// tweens. A runner plays one entry; a sequence plays a list of entries one after another or all
// at once and raises its finished event; DravTweenerComponent plays one entry whenever its object
// is enabled. Main thread only.
#include <memory>
#include <vector>

#include "foundation/interpolation_easings.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/tween/tween.h"
#include "presentation/tween/editor_event.h"

namespace Quorim {

enum class AnimationTypes : int32_t { Move = 0, Scale = 1, Rotate = 2, Fade = 3 };
enum class AnimationMethods : int32_t { To = 0, By = 1 };
enum class SequenceMethod : int32_t { Sequence = 0, Parallel = 1 };

struct DravTweenData {
    engine::GameObject* Target = nullptr;
    AnimationTypes AnimationType = AnimationTypes::Move;
    AnimationMethods AnimationMethod = AnimationMethods::To;
    Easings::Functions EaseType = Easings::Functions::Linear;
    float Duration = 0;
    float Delay = 0;
    bool Loop = false;
    bool PingPong = false;
    bool StartOffset = true;
    engine::Vector3 From{0, 0, 0};
    engine::Vector3 To{1, 1, 1};
    EditorEvent OnFinishedCallback;
};

class DravTweenRunner {
public:
    void Play(DravTweenData& data);
    void Stop();
    // The tween it runs (the start-offset sequence when there is one), or null.
    const engine::Tween::Ptr& Tween() const { return _tweenObj; }

private:
    engine::Tween::Ptr Build(DravTweenData& data, engine::Vector3 value, float duration);

    engine::Tween::Ptr _tweenObj;
    DravTweenData* _playingData = nullptr;
    std::shared_ptr<engine::Sequence> _sequence;
};

// Copies take the configuration only; the running plays stay with the original, and destroying
// a sequence kills its running plays (their callbacks would reach a record that is gone).
struct DravTweenSequence {
    SequenceMethod method = SequenceMethod::Sequence;
    std::vector<DravTweenData> tweenDatas;
    EditorEvent OnFinishedCallback;

    DravTweenSequence() = default;
    DravTweenSequence(const DravTweenSequence& o)
        : method(o.method), tweenDatas(o.tweenDatas), OnFinishedCallback(o.OnFinishedCallback) {}
    DravTweenSequence& operator=(const DravTweenSequence& o) {
        if (this != &o) {
            method = o.method;
            tweenDatas = o.tweenDatas;
            OnFinishedCallback = o.OnFinishedCallback;
        }
        return *this;
    }
    ~DravTweenSequence() { KillPlays(); }

    void Play();
    void Stop();
    // Runners of the plays still running: a play's runners are let go when it finishes.
    size_t RunnerCount() const;
    size_t RunningPlayCount() const { return _plays.size(); }

private:
    struct PlayRun {
        long long id;
        std::shared_ptr<engine::Sequence> sequence;
        std::vector<std::shared_ptr<DravTweenRunner>> runners;
    };
    void KillPlays();
    std::vector<PlayRun> _plays;
    long long _nextPlay = 1;
};

class DravTweenerComponent : public engine::Behaviour {
public:
    DravTweenData _data;
    bool playOnEnable = true;
    void Play() { _tweenRunner.Play(_data); }
    void Stop() { _tweenRunner.Stop(); }
    void OnEnable() override {
        if (playOnEnable) Play();
    }
    void OnDisable() override { Stop(); }

private:
    DravTweenRunner _tweenRunner;
};

}  // namespace Quorim
