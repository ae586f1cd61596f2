/*
 * Turns animation entries into engine tweens and plays them singly or as a list. The runner's Play
 * kills its former tween, has Build make an optional jump to From and the main tween to To, and
 * keeps the result in _tweenObj. The sequence's Play gives each entry a new runner, then either
 * chains their tweens or lets them run beside an interval that measures the time. A closing
 * callback finds the play by id, drops it and raises the finished event.
 */
#include "presentation/tween/drav_tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas_group.h"

namespace Quorim {
namespace {

// fmod keeps the sign, so a negative angle gets a full turn added: -30 becomes 330, while 725
// becomes 5.
engine::Vector3 Euler360(engine::Vector3 e) {
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

}  // namespace

// By adds the value to what the target holds at this call. Play builds the snap and the main tween
// back to back, so scale 1 with From 2 and To 3 gives the goals 3 and 4. Null means nothing to
// fade was found.
engine::Tween::Ptr DravTweenRunner::Build(DravTweenData& data, engine::Vector3 value, float duration) {
    engine::GameObject* target = data.Target;
    engine::Transform* t = target->transform();
    const bool by = data.AnimationMethod == AnimationMethods::By;
    switch (data.AnimationType) {
        case AnimationTypes::Move:
            return engine::Tweens::LocalMove(t, by ? t->localPosition() + value : value, duration);
        case AnimationTypes::Scale:
            return engine::Tweens::Scale(t, by ? t->localScale() + value : value, duration);
        case AnimationTypes::Rotate:
            return engine::Tweens::LocalRotateFast(t, by ? Euler360(t->localEulerAngles()) + value : value, duration);
        case AnimationTypes::Fade: {
            // Fades read value.x alone. A rect transform without a canvas group is given one.
            if (dynamic_cast<engine::RectTransform*>(t)) {
                auto* group = target->GetComponent<engine::CanvasGroup>();
                if (!group) group = target->AddComponent<engine::CanvasGroup>();
                return engine::Tweens::Fade(group, by ? group->alpha() + value.x : value.x, duration);
            }
            if (auto* renderer = target->GetComponent<engine::Renderer>()) {
                auto material = renderer->material();
                if (!material) return nullptr;
                return engine::Tweens::FadeMaterial(material, by ? material->color().a + value.x : value.x, duration, target);
            }
            return nullptr;
        }
    }
    return nullptr;
}

void DravTweenRunner::Play(DravTweenData& data) {
    if (_tweenObj) _tweenObj->Kill(false);
    _tweenObj = nullptr;
    _sequence = nullptr;
    // The finished event is raised at once here, inside the call, and Tween() stays null.
    if (!engine::Object::IsAlive(data.Target)) {
        engine::Debug::LogError("Tried to animate an object with no target");
        data.OnFinishedCallback.Invoke();
        return;
    }
    _playingData = &data;
    if (data.StartOffset) {
        _sequence = engine::Tweens::NewSequence();
        if (auto snap = Build(data, data.From, 0.0001f)) _sequence->Append(snap);
    }
    engine::Tween::Ptr main = Build(data, data.To, data.Duration);
    if (!main) {
        _tweenObj = _sequence;
        return;
    }
    main->SetDelay(data.Delay)->SetEase(static_cast<int>(data.EaseType));
    if (data.Loop) main->SetLoops(-1, engine::LoopType::Restart);
    if (data.PingPong) main->SetLoops(-1, engine::LoopType::Yoyo);
    // Persistent listeners are counted now, but Invoke runs the runtime ones too. The event
    // pointer leads into the caller's entry, which must stay in place while the tween runs; owner
    // covers only the target.
    if (data.OnFinishedCallback.GetPersistentEventCount() > 0) {
        EditorEvent* event = &data.OnFinishedCallback;
        engine::Ref<engine::GameObject> owner(data.Target);
        main->OnComplete([event, owner] {
            if (owner) event->Invoke();
        });
    }
    if (_sequence) {
        _sequence->Append(main);
        _tweenObj = _sequence;
    } else {
        _tweenObj = main;
    }
}

void DravTweenRunner::Stop() {
    if (_tweenObj) _tweenObj->Kill(false);
    _tweenObj = nullptr;
    _sequence = nullptr;
}

size_t DravTweenSequence::RunnerCount() const {
    size_t n = 0;
    for (auto& p : _plays) n += p.runners.size();
    return n;
}

void DravTweenSequence::Play() {
    PlayRun run;
    run.id = _nextPlay++;
    if (method == SequenceMethod::Sequence) run.sequence = engine::Tweens::NewSequence();
    float longest = 0;
    for (auto& data : tweenDatas) {
        auto runner = std::make_shared<DravTweenRunner>();
        runner->Play(data);
        run.runners.push_back(runner);
        if (method == SequenceMethod::Sequence) {
            if (runner->Tween()) run.sequence->Append(runner->Tween());
        } else {
            // An entry counts as its delay plus one duration, loops left out: 0.5 + 1 and 0 + 2
            // give a wait of 2.
            longest = std::max(longest, data.Delay + data.Duration);
        }
    }
    if (method == SequenceMethod::Parallel) {
        run.sequence = engine::Tweens::NewSequence();
        run.sequence->AppendInterval(longest);
    }
    const long long id = run.id;
    run.sequence->AppendCallback([this, id] {
        // The play is over: its runners are let go before the listeners run.
        auto keep = std::find_if(_plays.begin(), _plays.end(), [id](const PlayRun& p) { return p.id == id; });
        // Holding the record here keeps its sequence and runners alive until the listeners return,
        // even if one of them calls Play again and changes _plays.
        PlayRun ended;
        if (keep != _plays.end()) {
            ended = std::move(*keep);
            _plays.erase(keep);
        }
        OnFinishedCallback.Invoke();
    });
    _plays.push_back(std::move(run));
}

void DravTweenSequence::Stop() {
    for (auto& p : _plays) {
        if (p.sequence) p.sequence->Kill(false);
        if (method == SequenceMethod::Parallel)
            for (auto& r : p.runners) r->Stop();
    }
    _plays.clear();
}

// Stops the runners whatever the method, since the closing callbacks hold this and must not
// outlive it.
void DravTweenSequence::KillPlays() {
    for (auto& p : _plays) {
        if (p.sequence) p.sequence->Kill(false);
        for (auto& r : p.runners) r->Stop();
    }
    _plays.clear();
}

}  // namespace Quorim
