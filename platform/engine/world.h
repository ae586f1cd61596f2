#pragma once
// engine::World: owns the scene objects and runs the frame loop that the host drives.
//
// One frame (Step) runs these phases, in this order:
//   1. Time      real delta from rt::Clock::Current(), game delta = min(delta, maximumDeltaTime)
//                * timeScale, frameCount + 1
//   2. Input     Input phase callbacks (the input latch)
//   3. Physics   while a whole fixedDeltaTime of game time is accumulated (at most
//                maxPhysicsStepsPerFrame steps; the rest is dropped): FixedUpdate of the started
//                behaviours, then the PhysicsStep phase callbacks
//   4. Start     Start of every behaviour enabled and active since the last Start phase
//   5. Update
//   6. Routines  routines whose wait is over (next frame, seconds, until/while, tasks)
//   7. Main queue rt::MainQueue().RunPending(): work posted to the main thread, task continuations
//   8. LateUpdate, after the BeforeLateUpdate phase callbacks
//   9. End of frame  EndOfFrame routines, engine::Debug::DispatchMainThread(), EndOfFrame callbacks
//  10. Destroys  deferred (and due delayed) destroys: OnDisable, then OnDestroy; then a scene load
//                that became due; then the memory of destroyed objects is released; then the
//                quit callbacks when the application asked to quit
// Within a phase behaviours run in ascending execution order, then in the order they were added.
// An exception from a callback is logged (engine::Debug::LogException) and the phase goes on.
//
// The world that was constructed last (or made current) is the one the statics (Time,
// GameObject::Create, Object::Destroy, SceneManager) act on. Main thread only: the thread that
// constructs the world becomes the main thread (the main queue is bound to it).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace rt {
class TypeInfo;
}

namespace engine {

class Camera;

namespace detail {
struct RoutineRunner;
}
struct SceneState;

enum class FramePhase { Input, PhysicsStep, BeforeLateUpdate, EndOfFrame };

class World {
public:
    World();
    ~World();  // destroys every object (OnDisable, OnDestroy) and stops its routines
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    // The current world; std::logic_error when there is none.
    static World& Require();
    void MakeCurrent();

    void Step();
    // Runs n frames, advancing `advance` (e.g. a virtual clock's Advance) by dt before each.
    void RunFrames(int n, double dt, const std::function<void(double)>& advance);

    // Application state changes, dispatched at once to every enabled, active behaviour.
    void SetFocus(bool hasFocus);
    bool hasFocus() const { return focus_; }
    void SetPause(bool paused);
    bool isPaused() const { return paused_; }
    // Dispatches OnApplicationQuit once.
    void Quit();
    bool isQuitting() const { return quitting_; }

    bool InEndOfFrame() const { return inEndOfFrame_; }
    bool inFrame() const { return inFrame_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    GameObject* CreateGameObject(const std::string& name = "New Game Object", Transform* parent = nullptr);
    // Copies the object, its components (the serialized fields of registered types; references to
    // objects inside the copied tree point to the copies) and its children, under `parent`.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    void Destroy(Object* o, float delaySeconds = 0);
    void DestroyImmediate(Object* o);
    void DontDestroyOnLoad(Object* o);

    // The scan order is the objects' creation order, then each object's component order; a search
    // walks only the components of the asked type (kept by type from the first search on), not
    // the whole world.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : Indexed<T>().members)
            if (Findable(c, includeInactive)) return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : Indexed<T>().members)
            if (Findable(c, includeInactive)) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    Component* FindObjectOfType(const rt::TypeInfo& type, bool includeInactive = false) const;
    std::vector<Component*> FindObjectsOfType(const rt::TypeInfo& type, bool includeInactive = false) const;
    GameObject* FindByName(const std::string& name) const;
    // The first enabled, active camera tagged "MainCamera" (in object creation order), or null.
    // Kept between calls: the world knows its cameras, and a change that can alter the answer
    // (a camera added, enabled, disabled or destroyed, an object activated, moved in the
    // hierarchy or retagged) drops the kept one.
    Camera* MainCamera();
    // Every alive camera of the world, in object creation order (enabled or not).
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    // Root objects in order; sceneBuildIndex filters (-1 the kept ones), INT32_MIN gives all.
    std::vector<GameObject*> RootObjects(int sceneBuildIndex) const;
    size_t ObjectCount() const { return objects_.size(); }
    size_t RunningRoutineCount() const;

    int AddPhaseCallback(FramePhase phase, std::function<void()> fn);
    void RemovePhaseCallback(int id);

    SceneState& scenes() { return *scenes_; }

    // Used by the engine's own types.
    void Retire(std::shared_ptr<Object> o) {
        released_.push_back(std::move(o));
        indexHasDead_ = true;
    }
    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);
    int RootIndex(const GameObject* g) const;
    void OnActiveChanged(GameObject* g, bool nowActive);
    // A tag, a parent or an active state changed: the kept main camera may no longer be it.
    void ForgetMainCamera() { mainCameraKnown_ = false; }
    void RegisterBehaviour(Behaviour* b);
    void OnBehaviourEnabledChanged(Behaviour* b);
    void ActivateBatch(std::vector<Behaviour*> batch);
    Coroutine StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(const Behaviour* owner, Coroutine c);
    void StopRoutines(const Behaviour* owner);
    bool IsRoutineRunning(const Behaviour* owner, Coroutine c) const;
    // Destroys every object of the scenes other than the kept one, at once.
    void DestroySceneObjects();
    // Destroys the root objects of one loaded scene, at once.
    void DestroySceneRoots(int sceneHandle);
    // Holds activation (Awake/OnEnable) of new objects until the matching End; the held
    // behaviours then activate together in execution order (scene and template building).
    void BeginActivationBatch();
    void EndActivationBatch();

    // A component attached to one of the world's objects (a transform replacing the first one
    // included): the kept searches that it answers take it in.
    void OnComponentAttached(Component* c);

private:
    // The alive components of one searched type, in scan order; built by a scan at the first
    // search and kept up to date as components are attached and destroyed.
    struct TypeIndex {
        bool (*matches)(const Component*, const rt::TypeInfo*);
        const rt::TypeInfo* info;
        std::vector<Component*> members;
    };
    template <class T> static bool IsA(const Component* c, const rt::TypeInfo*) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    static size_t NextTypeSlot();
    template <class T> static size_t TypeSlot() {
        static const size_t slot = NextTypeSlot();
        return slot;
    }
    template <class T> const TypeIndex& Indexed() const { return IndexAt(TypeSlot<T>(), &IsA<T>); }
    const TypeIndex& IndexAt(size_t slot, bool (*matches)(const Component*, const rt::TypeInfo*)) const;
    const TypeIndex& IndexOf(const rt::TypeInfo& type) const;
    void Fill(TypeIndex& index) const;
    void DropDeadFromIndex() const;
    static bool Findable(const Component* c, bool includeInactive) {
        return c->IsAlive() && (includeInactive || c->gameObject()->activeInHierarchy());
    }
    // Behaviours that take part in the frame: enabled, active, not dying.
    static bool Runs(const Behaviour* b);
    static bool Before(const Behaviour* a, const Behaviour* b);
    // Each behaviour that takes part.
    template <class F> void EachBehaviour(F&& f);
    // The frame callbacks that behaviours may leave empty, each with the behaviours not yet found
    // to leave it empty (same order as behaviours_).
    enum Caller { kFixedUpdateCaller, kUpdateCaller, kLateUpdateCaller, kCallerCount };
    // Each behaviour that takes part and whose callback `which` is not the empty one. A pass
    // forgets the behaviours it finds switched off; ActivateBatch puts them back in order.
    template <class F> void EachCaller(Caller which, F&& f);
    void Relist(Behaviour* b);
    // The behaviour's empty-callback (and unlisted) bit of a callback list.
    static unsigned char CallerBit(Caller which);
    void Call(Behaviour* b, void (Behaviour::*fn)());
    void Dispatch(void (Behaviour::*fn)(bool), bool value);
    void Disable(Behaviour* b);
    void CollectSubtree(GameObject* g, std::vector<Behaviour*>& out) const;
    void DestroyNow(Object* o);
    void AssignScene(GameObject* g) const;
    void DestroyGameObjectNow(GameObject* g);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void MergeAdded();
    void Compact();
    void StepRoutines(bool endOfFrame);
    void RunPhaseCallbacks(FramePhase phase);
    void RunFixedSteps();
    void AddCamera(Camera* c);
    void DropDeadCameras();

    TimeState time_;
    std::vector<std::shared_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;  // sorted by (order, seq); may hold nulls until compaction
    std::vector<Behaviour*> callers_[kCallerCount];
    bool callerEmptyFound_[kCallerCount] = {};
    bool callerOffFound_[kCallerCount] = {};
    // The position of each pass running over a callback list (innermost last), moved on when a
    // behaviour goes back into the list at or before it.
    std::vector<size_t*> callerPasses_[kCallerCount];
    unsigned long long sweptAtDestroyed_ = 0;  // Object::DestroyedCount() at the last sweep
    std::vector<Behaviour*> added_;       // registered since the last merge
    std::vector<Object*> destroyQueue_;
    std::vector<std::shared_ptr<Object>> released_;  // destroyed, freed at the end of the frame
    std::vector<std::unique_ptr<detail::RoutineRunner>> routines_;
    struct PhaseCallback {
        int id;
        std::function<void()> fn;
    };
    static constexpr size_t kPhaseCount = static_cast<size_t>(FramePhase::EndOfFrame) + 1;
    std::vector<PhaseCallback> phaseCallbacks_[kPhaseCount];  // by phase, in the order added
    bool phaseCallbackRemoved_[kPhaseCount] = {};
    std::unique_ptr<SceneState> scenes_;
    std::vector<Behaviour*> heldActivation_;
    int batchDepth_ = 0;
    int awaitingStart_ = 0;  // behaviours enabled but not started: the Start phase has work
    int nextCallbackId_ = 1;
    long long nextSeq_ = 1;
    long long nextRoutineId_ = 1;
    int iterating_ = 0;
    bool focus_ = true;
    bool paused_ = false;
    bool quitting_ = false;
    bool inFrame_ = false;
    bool inEndOfFrame_ = false;
    struct Delayed {
        std::weak_ptr<Object> object;
        double at;
    };
    std::vector<Delayed> delayed_;
    std::vector<Camera*> cameras_;  // alive ones, by (object instance id, attach order)
    Camera* mainCamera_ = nullptr;
    bool mainCameraKnown_ = false;
    mutable std::vector<std::unique_ptr<TypeIndex>> typeSlots_;  // by TypeSlot<T>()
    mutable std::unordered_map<const rt::TypeInfo*, std::unique_ptr<TypeIndex>> typeInfos_;
    mutable std::vector<TypeIndex*> indexes_;  // every kept one
    mutable bool indexHasDead_ = false;  // a member was destroyed since the last sweep
};

}  // namespace engine
