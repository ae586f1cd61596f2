/*
 * Compiles a controller's states, parameters and transitions into tables linked by index, then
 * walks them once a frame and fires the events it passes. Compile replaces names with hashes and
 * vector positions, so a rebuild makes earlier positions meaningless, and Rebind follows it with
 * Restart to give the parameters their values. Advance alternates between TryTransition and a
 * stretch of playing time, and hands each stretch to FireEvents. Two counters connect the parts:
 * paramsVersion_ dates the cached condition results, and generation_ tells a running advance that
 * a handler has entered a state or rebound the animator.
 */
#include "platform/engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/engine/debug_log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

constexpr std::string_view kLayerPrefix = "Base Layer.";
constexpr int kMaxLoopsPerFrame = 64;
// Bounds transitions that need no playing time: two states whose conditions both hold would
// otherwise switch back and forth forever within one frame.
constexpr int kMaxSwitchesPerFrame = 16;

// The names hashed so far, so that a warning about a hash can name what it stands for.
struct HashedNames {
    std::mutex mutex;
    std::unordered_map<int, std::string> names;
};
HashedNames& Hashed() {
    static HashedNames* names = new HashedNames;  // outlives every animator, whatever the exit order
    return *names;
}

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "unknown";
}

}  // namespace

// Every call also records the name, under a lock because the table is shared by all callers. If
// two names give the same hash, the first one recorded stays and HashName reports that one.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    const int hash = static_cast<int>(h);
    HashedNames& hashed = Hashed();
    std::lock_guard lock(hashed.mutex);
    hashed.names.try_emplace(hash, name);
    return hash;
}

std::string Animator::HashName(int hash) {
    HashedNames& hashed = Hashed();
    std::lock_guard lock(hashed.mutex);
    const auto it = hashed.names.find(hash);
    return it != hashed.names.end() ? "\"" + it->second + "\"" : "with hash " + std::to_string(hash);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

// ---- controller --------------------------------------------------------------------------------

void Animator::set_runtimeAnimatorController(AnimatorController* controller) {
    // Both pointers are set before Rebind, because Compile reads controller_. The aliasing pointer
    // returns the raw address from get() even when its owner is empty, so AdoptController sees the
    // two as equal and does not rebind again each frame. With an empty owner nothing here keeps
    // the controller alive; its holder must.
    controllerRef_ = controller;
    // Aliasing an empty owner when the controller is not held by a shared pointer.
    controller_ = controller ? std::shared_ptr<AnimatorController>(controller->weak_from_this().lock(), controller) : nullptr;
    Rebind();
}

// Compares addresses only, so editing the same controller in place goes unnoticed until a Rebind.
void Animator::AdoptController() {
    if (controllerRef_ != controller_.get()) set_runtimeAnimatorController(controllerRef_);
}

void Animator::Compile() {
    states_.clear();
    params_.clear();
    transitions_.clear();
    // Conditions cached against the old tables must not be taken as current for the new ones.
    ParamsChanged();
    compiled_ = true;
    if (!controller_) return;
    for (const AnimatorState& s : controller_->states) {
        State st{StringToHash(s.name), StringToHash(std::string(kLayerPrefix) + s.name), s, {}, {}};
        // Sorts the animator's own copy and leaves the controller as it was. Events at the same
        // time keep their list order, which is the order they fire in.
        std::stable_sort(st.data.events.begin(), st.data.events.end(),
                         [](const AnimationEvent& x, const AnimationEvent& y) { return x.normalizedTime < y.normalizedTime; });
        states_.push_back(std::move(st));
    }
    // The zeros are placeholders; Restart writes the defaults.
    for (const AnimatorControllerParameter& p : controller_->parameters)
        params_.push_back(Param{StringToHash(p.name), p.name, p, 0, 0, false});
    // An empty name gives -1, which is accepted for `from` as any state but rejected for `to`
    // below. The states must already be in the table, since the lookup goes through FindState.
    auto stateIndex = [&](const std::string& name) { return name.empty() ? -1 : FindState(StringToHash(name)); };
    auto reads = [&](AnimatorConditionMode mode, int index) {
        if (index < 0) return Condition::Reads::Never;
        const AnimatorControllerParameterType type = params_[static_cast<size_t>(index)].data.type;
        const bool number = type == AnimatorControllerParameterType::Float || type == AnimatorControllerParameterType::Int;
        const bool flagMode = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        // Equal flags mean a mismatch: If on a float gives true and true, Greater on a bool gives
        // false and false. Both become Never, so the condition blocks its transition.
        if (flagMode == number) return Condition::Reads::Never;
        if (flagMode) return Condition::Reads::Flag;
        return type == AnimatorControllerParameterType::Float ? Condition::Reads::Float : Condition::Reads::Int;
    };
    for (const AnimatorStateTransition& t : controller_->transitions) {
        int from = stateIndex(t.from), to = stateIndex(t.to);
        if ((!t.from.empty() && from < 0) || to < 0) {
            Debug::LogWarning("animator transition \"" + t.from + "\" -> \"" + t.to + "\" names an unknown state");
            continue;
        }
        // Left out here because TestConditions accepts an empty list, so such a transition would
        // otherwise be taken at once.
        if (t.conditions.empty() && !t.hasExitTime) continue;
        Transition tr{from, to, {}, t.hasExitTime, t.exitTime};
        for (const AnimatorCondition& c : t.conditions) {
            int hash = StringToHash(c.parameter), index = -1;
            for (size_t i = 0; i < params_.size(); ++i)
                if (params_[i].hash == hash) index = static_cast<int>(i);
            tr.conditions.push_back({c.mode, index, c.threshold, reads(c.mode, index)});
        }
        transitions_.push_back(std::move(tr));
    }
    for (size_t si = 0; si < states_.size(); ++si) {
        const int state = static_cast<int>(si);
        for (size_t ti = 0; ti < transitions_.size(); ++ti) {
            const Transition& t = transitions_[ti];
            // A transition from any state does not lead back into its own target, but one that
            // names the same state at both ends is kept and restarts it. Walking the transitions
            // in ascending order keeps list order in `leaving`, which decides who wins.
            if (t.from != state && !(t.from == -1 && t.to != state)) continue;
            states_[si].leaving.push_back(static_cast<int>(ti));
            if (t.hasExitTime) states_[si].leavingAtExitTime.push_back(static_cast<int>(ti));
        }
    }
    defaultState_ = states_.empty() ? -1 : 0;
    if (!controller_->defaultState.empty()) {
        // An unknown default name is passed over silently and the first state stays the default.
        int d = FindState(StringToHash(controller_->defaultState));
        if (d >= 0) defaultState_ = d;
    }
}

void Animator::Restart() {
    for (Param& p : params_) {
        p.f = p.data.defaultFloat;
        p.i = p.data.defaultInt;
        // A trigger starts cleared even when its defaultBool is true.
        p.b = p.data.type != AnimatorControllerParameterType::Trigger && p.data.defaultBool;
    }
    // The values above were written directly rather than through SetValue, so the version has to
    // be bumped by hand.
    ParamsChanged();
    Enter(defaultState_, 0);
}

void Animator::Rebind() {
    Compile();
    Restart();
}

// The entry for changes from outside the walk. Raising generation_ makes an advance that is in the
// middle of firing events stop, so it does not go on with the old state.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    normalized_ = normalizedTime;
    entered_ = true;
    ++generation_;
}

int Animator::FindState(int hash) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].shortHash == hash || states_[i].fullHash == hash) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const { return (layer == 0 || layer == -1) && FindState(stateHash) >= 0; }

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int s = (layer == 0 || layer == -1) ? FindState(stateHash) : -1;
    if (s < 0) {
        Debug::LogWarning("Animator on \"" + name() + "\": state " + std::to_string(stateHash) + " of layer " +
                          std::to_string(layer) + " could not be found");
        return;
    }
    // A NaN or infinite start time would spoil the later time comparisons, so it becomes 0. With a
    // start of 0.5, an event at exactly 0.5 still fires, because the state counts as just entered.
    Enter(s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // On failure the caller gets the zeroed defaults, not an error.
    if ((layer != 0 && layer != -1) || state_ < 0) return info;
    const State& s = states_[state_];
    info.shortNameHash = s.shortHash;
    info.fullPathHash = s.fullHash;
    info.normalizedTime = normalized_;
    info.length = s.data.length;
    info.speed = s.data.speed;
    info.loop = s.data.loop;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (layer != 0 || state_ < 0 || !controllerRef_) return {};
    // Asks the controller by state name through a virtual call, so an override controller can
    // answer with its replacement clip.
    auto clip = controllerRef_->StateClip(states_[static_cast<size_t>(state_)].data.name);
    if (!clip) return {};
    return {AnimatorClipInfo{clip, 1}};
}

// ---- parameters --------------------------------------------------------------------------------

Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type) {
    // A controller given since the last frame (a new model's field, an inactive object not yet
    // enabled) is taken up before its parameters are read, as the next frame would.
    AdoptController();
    if (!compiled_) Compile();
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(hash, type));
}

const Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type) const {
    for (const Param& p : params_)
        if (p.hash == hash && p.data.type == type) return &p;
    Debug::LogWarning("Animator on \"" + name() + "\": no " + TypeName(type) + " parameter " + HashName(hash));
    return nullptr;
}

void Animator::SetTrigger(int hash) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Trigger)) SetValue(p->b, true);
}
void Animator::ResetTrigger(int hash) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Trigger)) SetValue(p->b, false);
}
void Animator::SetBool(int hash, bool value) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Bool)) SetValue(p->b, value);
}
bool Animator::GetBool(int hash) const {
    // The cast selects the overload that first takes up a newly assigned controller; the const one
    // would search the old parameters.
    const Param* p = const_cast<Animator*>(this)->FindParam(hash, AnimatorControllerParameterType::Bool);
    return p && p->b;
}
void Animator::SetFloat(int hash, float value) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Float)) SetValue(p->f, value);
}
float Animator::GetFloat(int hash) const {
    const Param* p = const_cast<Animator*>(this)->FindParam(hash, AnimatorControllerParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Int)) SetValue(p->i, value);
}
int Animator::GetInteger(int hash) const {
    const Param* p = const_cast<Animator*>(this)->FindParam(hash, AnimatorControllerParameterType::Int);
    return p ? p->i : 0;
}

// ---- events ------------------------------------------------------------------------------------

int Animator::AddEventHandler(const std::string& functionName, const Object* owner, EventHandler handler) {
    int id = nextHandlerId_++;
    // hasOwner separates a handler registered without an owner, which stays active, from one whose
    // owner has been destroyed, since both give a null reference.
    handlers_.push_back(Handler{id, functionName, Ref<const Object>(owner), owner != nullptr, std::move(handler)});
    return id;
}

void Animator::RemoveEventHandler(int id) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.id == id; });
}

bool Animator::Fire(const AnimationEvent& e) {
    std::vector<EventHandler> calls;  // handlers may be added or removed by the calls
    for (const Handler& h : handlers_)
        if (h.functionName == e.functionName && (!h.hasOwner || h.owner.Get())) calls.push_back(h.fn);
    if (calls.empty()) {
        Debug::LogWarning("animation event \"" + e.functionName + "\" on \"" + name() + "\" has no handler");
        // A missing handler does not stop the advance.
        return true;
    }
    const long long generation = generation_;
    for (auto& fn : calls) {
        try {
            fn(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
        // Checked after every call, including one that threw, because any handler may destroy,
        // disable or restart this animator. False skips the remaining handlers too.
        if (!IsAlive() || !isActiveAndEnabled() || generation_ != generation) return false;
    }
    return true;
}

bool Animator::FireEvents(float a, float b, bool fromEntry) {
    const State& s = states_[state_];
    if (s.data.events.empty()) return true;
    // The window leaves out a and includes b, so an event on the boundary of two stretches fires
    // once: for 0 to 0.5 and then 0.5 to 1, an event at 0.5 belongs to the first. The first
    // stretch after entry includes a as well, otherwise events at 0 would be lost.
    auto passed = [&](float t) { return (t > a || (fromEntry && t >= a)) && t <= b; };
    if (!s.data.loop) {
        for (size_t i = 0; i < s.data.events.size(); ++i) {
            if (!passed(s.data.events[i].normalizedTime)) continue;
            AnimationEvent e = s.data.events[i];  // a copy: a handler may change the animator
            // When Fire returns true the generation is unchanged, so no rebind has replaced
            // states_ and `s` is still valid for the next round.
            if (!Fire(e)) return false;
        }
        return true;
    }
    const long long last = static_cast<long long>(std::floor(b));
    // Normalized time is not wrapped, so each loop is checked at its own offset. From 1.9 to 2.3
    // the cycles are 1 and 2, and an event at 0.1 fires at 2.1. When a long frame spans more loops
    // than the limit, the oldest are dropped: from 0 to 100.5 the walk starts at cycle 37.
    long long cycle = std::max(static_cast<long long>(std::floor(a)), last - kMaxLoopsPerFrame + 1);
    for (; cycle <= last; ++cycle)
        for (size_t i = 0; i < s.data.events.size(); ++i) {
            if (!passed(static_cast<float>(cycle) + s.data.events[i].normalizedTime)) continue;
            AnimationEvent e = s.data.events[i];
            if (!Fire(e)) return false;
        }
    return true;
}

// ---- the state machine -------------------------------------------------------------------------

bool Animator::ConditionsHold(const Transition& t) const {
    // holdsAt starts at 0 and paramsVersion_ at 1, so a freshly compiled transition is tested on
    // first use.
    if (t.holdsAt != paramsVersion_) {
        t.holds = TestConditions(t);
        t.holdsAt = paramsVersion_;
    }
    return t.holds;
}

bool Animator::TestConditions(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        if (c.reads == Condition::Reads::Never) return false;
        const Param& p = params_[static_cast<size_t>(c.param)];
        if (c.reads == Condition::Reads::Flag) {
            // If needs the flag set and IfNot needs it clear.
            if (p.b != (c.mode == AnimatorConditionMode::If)) return false;
            continue;
        }
        const float v = c.reads == Condition::Reads::Float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        default: break;
        }
        if (!ok) return false;
    }
    // Reached with an empty list too, which lets a transition depend on its exit time alone.
    return true;
}

bool Animator::TryTransition() {
    State& s = states_[static_cast<size_t>(state_)];
    if (s.gateAt != paramsVersion_) {
        // Infinity stays when no transition's conditions hold, so the state cannot be left until a
        // parameter changes. With exit times 0.75 and 1 both open, the gate is 0.75.
        s.gate = std::numeric_limits<float>::infinity();
        for (int index : s.leaving) {
            const Transition& t = transitions_[static_cast<size_t>(index)];
            if (!ConditionsHold(t)) continue;
            // A NaN exit time never holds the transition back.
            const bool gated = t.hasExitTime && !std::isnan(t.exitTime);
            s.gate = gated ? std::min(s.gate, t.exitTime) : -std::numeric_limits<float>::infinity();
            if (!gated) break;
        }
        s.gateAt = paramsVersion_;
    }
    if (normalized_ < s.gate) return false;
    // The gate only says that something can be taken; list order decides which, even if a later
    // entry has an earlier exit time.
    for (int index : s.leaving) {
        const Transition& t = transitions_[static_cast<size_t>(index)];
        // Once a looping state has passed the exit time, the transition stays open: with exitTime
        // 1, a trigger set at 3.5 is used at once instead of at the end of the loop.
        if (t.hasExitTime && normalized_ < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Uses up only the triggers this transition tests; others stay set. Clearing one bumps the
        // version, so cached gates are worked out again.
        for (const Condition& c : t.conditions)
            if (params_[c.param].data.type == AnimatorControllerParameterType::Trigger) SetValue(params_[c.param].b, false);
        // Set directly instead of through Enter: a new generation here would make Advance take its
        // own switch for a handler's change and return early.
        state_ = t.to;
        normalized_ = 0;
        entered_ = true;
        return true;
    }
    return false;
}

void Animator::Advance() {
    AdoptController();
    if (!compiled_) Compile();
    // Only the frame callback advances, and it is registered exactly while the animator is
    // enabled on an active object (OnEnable to OnDisable).
    if (state_ < 0 || !callbackWorld_) return;
    float remaining = (updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    const long long generation = generation_;
    for (int switches = 0; switches <= kMaxSwitchesPerFrame;) {
        const State& s = states_[state_];
        // Below the state's gate no transition can be taken: the walk is left out.
        const bool gated = s.gateAt == paramsVersion_ && normalized_ < s.gate;
        // Tried before the time check below, so transitions are still taken in a frame whose delta
        // is 0.
        if (!gated && TryTransition()) {
            ++switches;
            continue;
        }
        // Normalized time per second: length 2 at speed 1 gives 0.5. The lower bound on length
        // avoids dividing by zero.
        const float rate = s.data.speed / std::max(s.data.length, 1e-4f);
        // Written as negations so that NaN ends the loop as well. A negative speed holds the state
        // where it is; nothing plays backwards.
        if (!(remaining > 0) || !(rate > 0)) break;
        const float target = normalized_ + remaining * rate;
        float stop = target;
        for (int index : s.leavingAtExitTime) {
            const Transition& t = transitions_[static_cast<size_t>(index)];
            // Stops at the nearest exit point ahead that could be taken. At 0.9 with rate 0.5 and
            // 0.5 s left, the target is 1.15; an exit at 1 uses 0.2 s and leaves 0.3 s for the
            // next state.
            if (t.exitTime > normalized_ && t.exitTime < stop && ConditionsHold(t)) stop = t.exitTime;
        }
        const float from = normalized_;
        const bool fromEntry = entered_;
        // Position and entry flag are updated before the events fire, since a handler that calls
        // Play sets both and a later write would undo it. Events up to the exit point therefore
        // fire before the switch, and their handlers can still change the conditions.
        normalized_ = stop;
        entered_ = false;
        remaining = stop < target ? remaining - (stop - from) / rate : 0.0f;
        if (s.data.events.empty()) continue;  // nothing to fire, no handler to change the animator
        if (!FireEvents(from, stop, fromEntry) || generation_ != generation) return;
    }
}

void Animator::OnEnable() {
    AdoptController();
    // The first enable always rebinds, whatever the keep flag says, because nothing has been
    // compiled yet.
    if (!compiled_ || !keepAnimatorStateOnDisable) Rebind();
    // The world is remembered so that OnDisable removes the callback from the same one. The
    // callback captures `this`, so it must be removed before the animator goes away.
    callbackWorld_ = gameObject()->world();
    if (callbackWorld_)
        callbackId_ = callbackWorld_->AddPhaseCallback(FramePhase::BeforeLateUpdate, [this] {
            if (IsAlive()) Advance();
        });
}

void Animator::OnDisable() {
    if (callbackWorld_) callbackWorld_->RemovePhaseCallback(callbackId_);
    callbackWorld_ = nullptr;
}

}  // namespace engine
