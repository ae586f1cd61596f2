/*
 * Advances a world of game objects one frame per Step call and runs the behaviours' callbacks,
 * their routines, fixed steps, phase callbacks and destruction in a fixed order. A registered
 * behaviour waits in added_ until MergeAdded sorts it into behaviours_ and the per-callback lists,
 * which the passes walk by index while iterating_ holds merges back. Destroy marks and queues an
 * object, ProcessDestroys later runs its callbacks and unlinks it, and released_ keeps its memory
 * until the end of Step. The lists, type indexes and queues hold raw pointers, so they must be
 * swept before released_ is cleared. Type indexes are filled at first lookup and kept current as
 * components are attached or destroyed.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "platform/engine/profiler.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/routine_runner.h"
#include "platform/engine/scene_state.h"
#include "platform/engine/stored_calls.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_info.h"
#include "platform/runtime/type_registry.h"

namespace engine {
namespace {

// Not owned. The constructor, MakeCurrent and Step set it and the destructor clears it, so the
// world last built or stepped is the current one.
World* g_current = nullptr;

// The current world, and its clock values for engine::Time.
void SetCurrent(World* w) {
    g_current = w;
    // Points into the world itself, so both pointers must change together; otherwise Time would go
    // on reading the clock of a world that is gone.
    detail::g_currentTime = w ? &w->time() : nullptr;
}

}  // namespace

// Tests enableCalled_ and not enabled_, so a behaviour runs only from its OnEnable until it is
// disabled. The pendingDestroy_ flags silence it as soon as Destroy is called, although it stays
// alive until the queue is processed.
bool World::Runs(const Behaviour* b) {
    return b->IsAlive() && b->enableCalled_ && !b->pendingDestroy_ && !b->gameObject()->pendingDestroy_;
}

// Lower execution order first, then registration order: (order 0, seq 7), (0, 3), (-5, 9) sort to
// (-5, 9), (0, 3), (0, 7). The merges and binary searches need lists already sorted this way, so a
// listed behaviour's order must not change.
bool World::Before(const Behaviour* a, const Behaviour* b) {
    int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->order_seq_ < b->order_seq_;
}

World::World() : scenes_(std::make_unique<SceneState>()) {
    SetCurrent(this);
    rt::MainQueue().BindToCurrentThread();
    // Starts the measurement here; with a zero value the first Step would take the whole time
    // since startup as its frame time.
    time_.lastRealtime = rt::Clock::Current().RealtimeSinceStartup();
}

World::~World() {
    // OnDisable and OnDestroy run during the teardown and must find this world as the current one.
    MakeCurrent();
    // Walks a copy because each destroyed root is erased from roots_. A root already destroyed by
    // an earlier callback is still held by released_, so its pointer can be tested and skipped.
    for (GameObject* g : std::vector<GameObject*>(roots_)) DestroyGameObjectNow(g);
    // Routine bodies go first, while the objects their locals may refer to still exist.
    routines_.clear();
    released_.clear();
    objects_.clear();
    SetCurrent(nullptr);
}

World* World::Current() { return g_current; }

World& World::Require() {
    if (!g_current) throw std::logic_error("no engine world exists");
    return *g_current;
}

void World::MakeCurrent() { SetCurrent(this); }

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    auto g = std::make_shared<GameObject>();
    g->world_ = this;
    g->set_name(name);
    AssignScene(g.get());
    auto t = std::make_shared<Transform>();
    // Plain back pointers: the object owns its transform through components_, and the transform
    // does not own the object.
    t->gameObject_ = g.get();
    g->transform_ = t.get();
    // The transform is the first component. OnComponentAttached and Instantiate rely on that
    // position.
    g->components_.push_back(std::move(t));
    objects_.push_back(g);
    // The transform was pushed into components_ directly, so the type indexes have to be told
    // here.
    OnComponentAttached(g->transform_);
    roots_.push_back(g.get());
    if (parent) g->transform_->SetParent(parent, false);
    return g.get();
}

// A scene under construction takes precedence over the active one, so what is created while it is
// built belongs to it. A negative buildingHandle, or one that Find does not know, falls back to
// the active scene.
void World::AssignScene(GameObject* g) const {
    const SceneState& s = *scenes_;
    if (const auto* building = s.buildingHandle >= 0 ? s.Find(s.buildingHandle) : nullptr) {
        g->scene_ = building->buildIndex;
        g->sceneHandle_ = building->handle;
        return;
    }
    g->scene_ = s.activeBuildIndex;
    g->sceneHandle_ = s.activeHandle;
}

// An object that becomes a root joins the scene being built or the active one, whatever scene it
// had before. Duplicates are not checked, so the object must not be in roots_ already.
void World::AddRoot(GameObject* g) {
    AssignScene(g);
    roots_.push_back(g);
}

void World::DestroySceneRoots(int sceneHandle) {
    // INT_MIN asks for the roots of every scene. The result is a copy, so the destroys may change
    // roots_ during the loop.
    for (GameObject* g : RootObjects(INT_MIN))
        if (g->sceneHandle_ == sceneHandle) DestroyGameObjectNow(g);
}

void World::RemoveRoot(GameObject* g) {
    // A child keeps its former root's scene so re-rooting it later starts from a known value.
    auto it = std::find(roots_.begin(), roots_.end(), g);
    if (it != roots_.end()) roots_.erase(it);
}

// Gives 0 for an object that is not a root too, so 0 alone does not show that it is the first
// root.
int World::RootIndex(const GameObject* g) const {
    auto it = std::find(roots_.begin(), roots_.end(), g);
    return it == roots_.end() ? 0 : static_cast<int>(it - roots_.begin());
}

// INT_MIN switches the filter off; -1 cannot serve for that, as it is the scene value of roots
// kept by DontDestroyOnLoad.
std::vector<GameObject*> World::RootObjects(int sceneBuildIndex) const {
    std::vector<GameObject*> out;
    for (GameObject* g : roots_)
        if (g->IsAlive() && (sceneBuildIndex == INT_MIN || g->scene_ == sceneBuildIndex)) out.push_back(g);
    return out;
}

// Scans in creation order, so among active objects of the same name the oldest wins. Inactive
// objects are not found.
GameObject* World::FindByName(const std::string& name) const {
    for (auto& g : objects_)
        if (g->IsAlive() && g->activeInHierarchy() && g->name() == name) return g.get();
    return nullptr;
}

// The index is ordered by object creation, so the result is the match on the oldest object, or
// null.
Component* World::FindObjectOfType(const rt::TypeInfo& type, bool includeInactive) const {
    for (Component* c : IndexOf(type).members)
        if (Findable(c, includeInactive)) return c;
    return nullptr;
}

std::vector<Component*> World::FindObjectsOfType(const rt::TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    for (Component* c : IndexOf(type).members)
        if (Findable(c, includeInactive)) out.push_back(c);
    return out;
}

// ---- components by type ----------------------------------------------------------------------

size_t World::NextTypeSlot() {
    // One counter serves all worlds, so a slot can lie beyond the end of this world's typeSlots_;
    // IndexAt grows the vector when that happens.
    static size_t next = 0;
    return next++;
}

const World::TypeIndex& World::IndexAt(size_t slot, bool (*matches)(const Component*, const rt::TypeInfo*)) const {
    if (indexHasDead_) DropDeadFromIndex();
    if (slot >= typeSlots_.size()) typeSlots_.resize(slot + 1);
    if (!typeSlots_[slot]) {
        // Held by pointer because indexes_ and the callers refer to the index itself, which must
        // stay in place when typeSlots_ is resized. The matches function given at the first call
        // for a slot is the one that stays in use.
        typeSlots_[slot] = std::make_unique<TypeIndex>(TypeIndex{matches, nullptr, {}});
        Fill(*typeSlots_[slot]);
    }
    return *typeSlots_[slot];
}

const World::TypeIndex& World::IndexOf(const rt::TypeInfo& type) const {
    if (indexHasDead_) DropDeadFromIndex();
    // Keyed by the address of the type info, so a type needs one lasting TypeInfo object. The
    // entry starts out null and is filled on first use.
    auto& kept = typeInfos_[&type];
    if (!kept) {
        kept = std::make_unique<TypeIndex>(TypeIndex{
            [](const Component* c, const rt::TypeInfo* info) { return info->IsAssignableFrom(c->GetType()); }, &type, {}});
        Fill(*kept);
    }
    return *kept;
}

// To be called once per index: a second call would list its components twice and make every later
// attach insert twice.
void World::Fill(TypeIndex& index) const {
    for (auto& g : objects_) {
        if (!g->IsAlive()) continue;
        for (auto& c : g->components_)
            if (c->IsAlive() && index.matches(c.get(), index.info)) index.members.push_back(c.get());
    }
    indexes_.push_back(&index);
}

void World::OnComponentAttached(Component* c) {
    // Objects are kept in creation order and ids grow with it; on one object a transform comes
    // first and every other component after those attached before it.
    const GameObject* g = c->gameObject();
    const long long id = g->GetInstanceID();
    const bool first = c == g->transform();
    // Only indexes that have been asked for exist here; a later one picks the component up in
    // Fill.
    for (TypeIndex* index : indexes_) {
        if (!index->matches(c, index->info)) continue;
        auto& m = index->members;
        // With members on objects 3, 5, 5, 8, a transform of object 5 goes to position 1, ahead of
        // its siblings, and another component of object 5 to position 3. The search reads the
        // object of dead members too, which is why these leave the index before their memory is
        // released.
        auto at = first ? std::lower_bound(m.begin(), m.end(), id,
                                           [](const Component* k, long long v) { return k->gameObject()->GetInstanceID() < v; })
                        : std::upper_bound(m.begin(), m.end(), id,
                                           [](long long v, const Component* k) { return v < k->gameObject()->GetInstanceID(); });
        m.insert(at, c);
    }
}

// Destroys only raise indexHasDead_, so removing many objects costs one sweep, at the next lookup
// or at the end of the frame.
void World::DropDeadFromIndex() const {
    for (TypeIndex* index : indexes_) std::erase_if(index->members, [](const Component* c) { return !c->IsAlive(); });
    indexHasDead_ = false;
}

void World::DontDestroyOnLoad(Object* o) {
    if (!Object::IsAlive(o)) return;
    GameObject* g = dynamic_cast<GameObject*>(o);
    // A component stands for its object. Anything that is neither an object nor a component has no
    // root to keep and is ignored.
    if (auto* c = dynamic_cast<Component*>(o)) g = c->gameObject();
    if (!g) return;
    GameObject* root = g->transform()->root()->gameObject();
    if (root != g)
        Debug::LogWarning("DontDestroyOnLoad applies to root objects; keeping the root \"" + root->name() + "\" of \"" +
                              g->name() + "\"",
                          g);
    // DestroySceneObjects spares roots with handle -1. Marking the root is enough, since scene
    // teardown looks at roots and the children go or stay with them.
    root->scene_ = -1;
    root->sceneHandle_ = -1;
}

// ---- behaviours ------------------------------------------------------------------------------

void World::RegisterBehaviour(Behaviour* b) {
    // A second registration keeps the first sequence number and does not list the behaviour twice.
    if (b->registered_) return;
    b->registered_ = true;
    b->order_seq_ = nextSeq_++;
    // Listed later by MergeAdded, because a pass may be running now. A behaviour registered from
    // an Update gets its Start in a later Step at the earliest.
    added_.push_back(b);
    if (auto* c = dynamic_cast<Camera*>(b)) AddCamera(c);
}

// ---- cameras ---------------------------------------------------------------------------------

void World::AddCamera(Camera* c) {
    // Creation order of the objects, then attach order on one object: the order a scan of the
    // world's objects would meet them in.
    const long long id = c->gameObject()->GetInstanceID();
    auto at = std::upper_bound(cameras_.begin(), cameras_.end(), id,
                               [](long long v, const Camera* k) { return v < k->gameObject()->GetInstanceID(); });
    cameras_.insert(at, c);
    // The new camera may stand ahead of the cached one, so MainCamera has to choose again.
    mainCameraKnown_ = false;
}

// Runs with each destroy and not at the end of the frame, so that MainCamera cannot return a
// camera destroyed earlier in the same frame.
void World::DropDeadCameras() {
    if (std::erase_if(cameras_, [](const Camera* c) { return !c->IsAlive(); }) > 0) mainCameraKnown_ = false;
}

// Keeps the first enabled camera with the tag, and also keeps a null result. Code that changes
// what this loop reads must clear mainCameraKnown_, or the old answer stays.
Camera* World::MainCamera() {
    if (!mainCameraKnown_) {
        mainCamera_ = nullptr;
        for (Camera* c : cameras_)
            if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) {
                mainCamera_ = c;
                break;
            }
        mainCameraKnown_ = true;
    }
    return mainCamera_;
}

void World::MergeAdded() {
    // Inserting during a pass would shift the entries under its index; the behaviours wait in
    // added_ for the next call outside a pass.
    if (added_.empty() || iterating_ > 0) return;
    std::vector<Behaviour*> add;
    add.swap(added_);
    std::erase_if(add, [](Behaviour* b) { return !b->IsAlive(); });
    std::stable_sort(add.begin(), add.end(), Before);
    auto merge = [&](std::vector<Behaviour*>& into) {
        // Marks where the old sorted part ends and the new one begins. Merging the two halves puts
        // a new (0, 3) between an existing (0, 1) and (5, 2) without sorting the whole list again.
        size_t mid = into.size();
        into.insert(into.end(), add.begin(), add.end());
        std::inplace_merge(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(mid), into.end(), Before);
    };
    merge(behaviours_);
    // Each behaviour enters all three callback lists at first; EachCaller drops it from those
    // whose callback proves empty.
    for (auto& list : callers_) merge(list);
}

// Logs an exception against the behaviour and swallows it, so one failing callback does not end
// the pass or the frame.
void World::Call(Behaviour* b, void (Behaviour::*fn)()) {
    try {
        (b->*fn)();
    } catch (...) {
        Debug::LogException(std::current_exception(), b);
    }
}

// f has to catch its own exceptions, as Call does. Otherwise iterating_ would stay raised and
// MergeAdded would never merge again.
template <class F> void World::EachBehaviour(F&& f) {
    ++iterating_;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (Runs(b)) f(b);
    }
    --iterating_;
}

unsigned char World::CallerBit(Caller which) {
    // Indexed by Caller, so the order must match that enum. The same bits serve in emptyCallbacks_
    // and unlisted_.
    static constexpr unsigned char kBit[] = {Behaviour::kEmptyFixedUpdate, Behaviour::kEmptyUpdate,
                                             Behaviour::kEmptyLateUpdate};
    return kBit[which];
}

template <class F> void World::EachCaller(Caller which, F&& f) {
    std::vector<Behaviour*>& list = callers_[which];
    const unsigned char empty = CallerBit(which);
    ++iterating_;
    size_t i = 0;
    // Publishes this pass's position so that Relist can correct it on an insert. It is a stack
    // because a callback may start another pass over the same list.
    callerPasses_[which].push_back(&i);
    for (; i < list.size(); ++i) {
        Behaviour* b = list[i];
        // Entries to drop are only noted here; erasing them now would make the pass skip their
        // successors.
        if (b->emptyCallbacks_ & empty) callerEmptyFound_[which] = true;
        else if (Runs(b)) f(b);
        else if (!b->enableCalled_) callerOffFound_[which] = true;
    }
    callerPasses_[which].pop_back();
    --iterating_;
    // Once a behaviour's callback showed itself empty it stays so: the list forgets it. One that
    // is switched off leaves the list until it is enabled again (Relist).
    if ((callerEmptyFound_[which] || callerOffFound_[which]) && iterating_ == 0) {
        std::erase_if(list, [empty](Behaviour* b) {
            if (b->emptyCallbacks_ & empty) return true;
            // Dead entries are left to Compact. One enabled again since it was noted stays listed.
            if (!b->IsAlive() || b->enableCalled_) return false;
            // Remembers the list it was taken from for Relist. A behaviour dropped for an empty
            // callback gets no bit, so it is not brought back to that list.
            b->unlisted_ |= empty;
            return true;
        });
        callerEmptyFound_[which] = callerOffFound_[which] = false;
    }
}

void World::Relist(Behaviour* b) {
    if (!b->unlisted_) return;
    for (int which = 0; which < kCallerCount; ++which) {
        if (!(b->unlisted_ & CallerBit(static_cast<Caller>(which)))) continue;
        std::vector<Behaviour*>& list = callers_[which];
        const auto at = std::upper_bound(list.begin(), list.end(), b, Before);
        const size_t index = static_cast<size_t>(at - list.begin());
        // With a pass at 4, an insert at 2 moves the current behaviour to 5 and the pass follows,
        // so nothing is called twice and b waits for the next pass. An insert at 6 is still
        // reached by the running pass.
        list.insert(at, b);
        // A pass standing at or after the place goes on from the same behaviour as before.
        for (size_t* pass : callerPasses_[which])
            if (index <= *pass) ++*pass;
    }
    b->unlisted_ = 0;
}

void World::BeginActivationBatch() { ++batchDepth_; }

void World::EndActivationBatch() {
    // Batches nest and just the outermost end releases the held behaviours. An end without a begin
    // does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Behaviour*> held;
    // Emptied before the callbacks run, since they may open a batch of their own and fill
    // heldActivation_ again.
    held.swap(heldActivation_);
    ActivateBatch(std::move(held));
}

void World::ActivateBatch(std::vector<Behaviour*> batch) {
    if (batchDepth_ > 0) {
        heldActivation_.insert(heldActivation_.end(), batch.begin(), batch.end());
        return;
    }
    // Compares execution order alone, so equal ones keep the order of the batch, which for a
    // subtree is parents before children. Before would use the registration order instead.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    auto live = [](Behaviour* b) {
        return b->IsAlive() && !b->dying_ && b->gameObject()->activeInHierarchy() && !b->gameObject()->dying_;
    };
    for (Behaviour* b : batch) {
        if (!live(b)) continue;  // an earlier callback may have switched it off or destroyed it
        if (!b->awoken_) {
            // Set before the call, so an Awake that switches its own object off and on is not
            // called again. Awake runs on an active object even if the behaviour itself is
            // disabled.
            b->awoken_ = true;
            Call(b, &Behaviour::Awake);
        }
        // live is asked again because Awake may have deactivated or destroyed the object.
        if (b->enabled_ && !b->enableCalled_ && live(b)) {
            b->enableCalled_ = true;
            Relist(b);
            // awaitingStart_ counts behaviours that are enabled but not started; Disable and the
            // Start pass lower it. Step skips the Start pass at zero, so a missed count would
            // leave a Start uncalled.
            if (!b->started_) ++awaitingStart_;
            Call(b, &Behaviour::OnEnable);
        }
    }
}

void World::Disable(Behaviour* b) {
    // enableCalled_ pairs each OnDisable with an earlier OnEnable. It is cleared before the
    // callback, so disabling again from inside OnDisable ends here.
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    if (!b->started_) --awaitingStart_;
    Call(b, &Behaviour::OnDisable);
}

// g's own activeSelf_ is not tested. A child switched off itself is left out with its subtree,
// because a change above it does not alter its effective state.
void World::CollectSubtree(GameObject* g, std::vector<Behaviour*>& out) const {
    for (auto& c : g->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) out.push_back(b);
    for (Transform* t : std::vector<Transform*>(g->transform_->children_))
        if (t->gameObject()->activeSelf_) CollectSubtree(t->gameObject(), out);
}

void World::OnActiveChanged(GameObject* g, bool nowActive) {
    mainCameraKnown_ = false;
    std::vector<Behaviour*> list;
    // Collected in full before the first callback, so callbacks that rearrange the hierarchy do
    // not disturb the walk.
    CollectSubtree(g, list);
    if (nowActive) {
        ActivateBatch(std::move(list));
        return;
    }
    for (Behaviour* b : list) {
        Disable(b);
        // Deactivating the object ends its routines; disabling just the behaviour, in
        // OnBehaviourEnabledChanged, leaves them running.
        StopRoutines(b);
    }
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
    mainCameraKnown_ = false;
    // On an inactive object the changed flag is enough: ActivateBatch reads enabled_ when the
    // object becomes active.
    if (!b->gameObject()->activeInHierarchy()) return;
    if (b->enabled_) ActivateBatch({b});
    else Disable(b);
}

// ---- destroy ---------------------------------------------------------------------------------

void World::Destroy(Object* o, float delaySeconds) {
    if (!Object::IsAlive(o) || o->pendingDestroy_) return;
    if (delaySeconds > 0) {
        // Kept weakly and not marked pending, so the object goes on running and can still be
        // destroyed sooner. The deadline is in scaled game time: at time 10 a delay of 2.5 falls
        // due at 12.5, and not at all while timeScale is 0.
        delayed_.push_back({o->weak_from_this(), time_.time + delaySeconds});
        return;
    }
    o->pendingDestroy_ = true;
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        // The subtree dies with it: no more frame callbacks for any of it.
        std::vector<Transform*> stack{g->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->pendingDestroy_ = true;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    // Only the object itself is queued; its subtree is marked above and goes with it in
    // DestroyGameObjectNow.
    destroyQueue_.push_back(o);
}

void World::DestroyImmediate(Object* o) {
    // Runs the callbacks inside this call. The object may already be in destroyQueue_; that entry
    // is skipped later, as released_ keeps the memory readable until the queue has been processed.
    if (Object::IsAlive(o)) DestroyNow(o);
}

void World::DestroyNow(Object* o) {
    // dying_ stops an OnDisable or OnDestroy that destroys its own object from starting the
    // teardown a second time.
    if (!Object::IsAlive(o) || o->dying_) return;
    if (auto* g = dynamic_cast<GameObject*>(o)) DestroyGameObjectNow(g);
    else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    else o->MarkDestroyed();
}

void World::DestroyGameObjectNow(GameObject* g) {
    if (!g->IsAlive() || g->dying_) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{g->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // A child that is already being destroyed further up the call stack is left to that call.
        if (!go->IsAlive() || go->dying_) continue;
        go->dying_ = true;
        subtree.push_back(go);
        // Pushed in reverse so that the stack yields siblings in order: children A, B, C are
        // pushed C, B, A, and A comes out first, followed by its whole subtree before B.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    // Gathered before the callbacks run, as these may add or remove components.
    std::vector<Behaviour*> behaviours;
    for (GameObject* go : subtree)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) behaviours.push_back(b);
    // The whole subtree is disabled before the first OnDestroy, so no OnDestroy meets a behaviour
    // of the subtree that is still enabled.
    for (Behaviour* b : behaviours) Disable(b);
    for (Behaviour* b : behaviours) StopRoutines(b);
    for (Behaviour* b : behaviours) {
        // OnDestroy answers Awake: a behaviour that never woke gets none. One destroyed singly by
        // an earlier callback is dead by now and is skipped.
        if (b->awoken_ && b->IsAlive()) {
            b->awoken_ = false;
            Call(b, &Behaviour::OnDestroy);
        }
    }
    // Only the top is unlinked from what stays; links inside the subtree are left as they are,
    // since both ends die.
    Transform* t = g->transform();
    if (t->parent_) {
        auto& kids = t->parent_->children_;
        kids.erase(std::find(kids.begin(), kids.end(), t));
        t->parent_ = nullptr;
        t->DropWorld();
        t->DropLayout();
    } else {
        RemoveRoot(g);
    }
    for (GameObject* go : subtree) {
        for (auto& c : go->components_) c->MarkDestroyed();
        go->MarkDestroyed();
    }
    indexHasDead_ = true;
    DropDeadCameras();
    // Moved to released_ before leaving objects_, because callers up the stack and the behaviour
    // lists still hold raw pointers to the objects and their components.
    for (auto& obj : objects_)
        if (!obj->IsAlive()) released_.push_back(obj);
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& obj) { return !obj->IsAlive(); });
}

void World::DestroyComponentNow(Component* c) {
    GameObject* g = c->gameObject();
    // Refused because the rest of the code uses an object's transform without a null check.
    if (g && c == g->transform()) {
        Debug::LogError("A transform cannot be destroyed; destroy the object \"" + g->name() + "\" instead", c);
        return;
    }
    c->dying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Disable(b);
        StopRoutines(b);
        if (b->awoken_) {
            b->awoken_ = false;
            Call(b, &Behaviour::OnDestroy);
        }
    }
    c->MarkDestroyed();
    indexHasDead_ = true;
    DropDeadCameras();
    if (!g) return;
    // Looked up after the callbacks, which may have changed components_ and made an earlier
    // iterator invalid.
    auto it = std::find_if(g->components_.begin(), g->components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != g->components_.end()) {
        // Keeps the component's memory, as its own callback or a running pass may be further up
        // the stack.
        released_.push_back(*it);
        g->components_.erase(it);
    }
}

void World::ProcessDestroys() {
    if (!delayed_.empty()) {
        std::vector<Delayed> keep;
        std::vector<Object*> due;
        for (auto& d : delayed_) {
            auto o = d.object.lock();
            if (!o || !o->IsAlive()) continue;
            if (time_.time >= d.at) due.push_back(o.get());
            else keep.push_back(d);
        }
        delayed_ = std::move(keep);
        // Destroy only marks and queues and runs no callbacks, so the raw pointers in due stay
        // valid through this loop.
        for (Object* o : due) Destroy(o, 0);
    }
    // An OnDestroy may queue more objects. The loop goes on until the queue is empty, so those go
    // in the same frame.
    while (!destroyQueue_.empty()) {
        std::vector<Object*> batch;
        batch.swap(destroyQueue_);
        for (Object* o : batch) DestroyNow(o);
    }
}

// Destroys the roots of every scene except those kept by DontDestroyOnLoad.
void World::DestroySceneObjects() {
    for (GameObject* g : RootObjects(INT_MIN))
        if (g->sceneHandle_ != -1) DestroyGameObjectNow(g);
}

// Must run before released_ is cleared, since the test for dead behaviours reads their memory.
void World::Compact() {
    // Only a destroy makes a behaviour dead; without one since the last sweep there is none to drop.
    if (const unsigned long long destroyed = Object::DestroyedCount(); destroyed != sweptAtDestroyed_) {
        sweptAtDestroyed_ = destroyed;
        auto dead = [](Behaviour* b) { return !b->IsAlive(); };
        std::erase_if(behaviours_, dead);
        for (auto& list : callers_) std::erase_if(list, dead);
        std::erase_if(added_, dead);
        std::erase_if(heldActivation_, dead);
    }
    // The single place in the frame where runners are freed. Stopping just sets a flag, because a
    // routine may stop itself while its body is still running.
    std::erase_if(routines_, [](const std::unique_ptr<detail::RoutineRunner>& r) { return r->done || r->stopped; });
}

// ---- routines --------------------------------------------------------------------------------

Coroutine World::StartRoutine(Behaviour* owner, Routine routine) {
    // An empty, finished or already started routine gives an empty handle without an error.
    if (!routine.valid() || routine.IsDone() || routine.IsStarted()) return {};
    // Asks for an active object but not for an enabled behaviour.
    if (!owner->IsAlive() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("A routine cannot start on \"" + owner->name() + "\": the object is inactive", owner);
        return {};
    }
    auto run = std::make_unique<detail::RoutineRunner>();
    auto* r = run.get();
    r->id = nextRoutineId_++;
    r->owner = owner;
    r->root = std::move(routine);
    r->root.h_.promise().runner = r;
    r->leaf = r->root.h_;
    // Listed before the first resume, because the body runs at once, up to its first wait, and may
    // start or stop routines itself. r stays valid when routines_ grows, as the runner is on the
    // heap.
    routines_.push_back(std::move(run));
    r->leaf.resume();
    if (r->error) {
        Debug::LogException(r->error, owner);
        r->done = true;
    }
    // The handle is returned even if the body ended or failed at once; IsRoutineRunning then gives
    // false.
    return Coroutine(r->id);
}

void World::StopRoutine(const Behaviour* owner, Coroutine c) {
    for (auto& r : routines_)
        if (r->id == c.id() && r->owner == owner) r->stopped = true;
}

void World::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) r->stopped = true;
}

// An unknown id, another owner's routine and a finished one all give false.
bool World::IsRoutineRunning(const Behaviour* owner, Coroutine c) const {
    for (auto& r : routines_)
        if (r->id == c.id() && r->owner == owner) return !r->done && !r->stopped;
    return false;
}

size_t World::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += !r->done && !r->stopped;
    return n;
}

void World::StepRoutines(bool endOfFrame) {
    const int frame = time_.frameCount;
    // Routines started during the pass already ran to their first wait; they are not stepped.
    const size_t n = routines_.size();
    // Goes by index, since a resumed routine may start others and make routines_ reallocate.
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineRunner* r = routines_[i].get();
        if (r->done || r->stopped || r->owner->pendingDestroy_ || r->owner->gameObject()->pendingDestroy_) continue;
        const detail::Wait& w = r->wait;
        bool ready = false;
        try {
            if (w.kind == detail::WaitKind::EndOfFrame) {
                // A wait begun during frame 12's Update ends in frame 12's end-of-frame pass; one
                // begun inside that pass ends in frame 13's.
                ready = endOfFrame && !(r->waitInEndOfFrame && r->waitFrame == frame);
            } else if (!endOfFrame && frame > r->waitFrame) {
                // A wait begun in frame 12 is not looked at before frame 13. Without that test, a
                // NextFrame wait begun in Update would end in the routine pass of the same frame.
                switch (w.kind) {
                    case detail::WaitKind::NextFrame: ready = true; break;
                    case detail::WaitKind::GameTime: ready = time_.time >= w.deadline; break;
                    // unscaledTime runs on at timeScale 0, so these waits end while GameTime waits
                    // stand still.
                    case detail::WaitKind::RealTime: ready = time_.unscaledTime >= w.deadline; break;
                    case detail::WaitKind::Until: ready = w.predicate(); break;
                    case detail::WaitKind::While: ready = !w.predicate(); break;
                    default: break;
                }
            }
        } catch (...) {
            // A predicate that throws ends its routine below, just as an exception from the body
            // does.
            r->error = std::current_exception();
        }
        if (ready && !r->error) {
            // Cleared before the resume, because the body stores its next wait there; clearing
            // afterwards would wipe it.
            r->wait = {};
            r->leaf.resume();
        }
        if (r->error) {
            Debug::LogException(r->error, r->owner);
            r->done = true;
        }
    }
}

// ---- frame -----------------------------------------------------------------------------------

int World::AddPhaseCallback(FramePhase phase, std::function<void()> fn) {
    // Ids are shared by all phases, which lets RemovePhaseCallback search by id alone.
    int id = nextCallbackId_++;
    phaseCallbacks_[static_cast<size_t>(phase)].push_back({id, std::move(fn)});
    return id;
}

void World::RemovePhaseCallback(int id) {
    for (size_t phase = 0; phase < kPhaseCount; ++phase)
        for (auto& p : phaseCallbacks_[phase])
            if (p.id == id) {
                // Erasing here could shift the list under a RunPhaseCallbacks that is walking it.
                p.fn = nullptr;  // compacted when the phase runs next
                phaseCallbackRemoved_[phase] = true;
            }
}

void World::RunPhaseCallbacks(FramePhase phase) {
    auto& list = phaseCallbacks_[static_cast<size_t>(phase)];
    if (phaseCallbackRemoved_[static_cast<size_t>(phase)]) {
        std::erase_if(list, [](const PhaseCallback& p) { return !p.fn; });
        phaseCallbackRemoved_[static_cast<size_t>(phase)] = false;
    }
    // Fixed at the start: callbacks added while the phase runs wait for its next run.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (!list[i].fn) continue;
        auto fn = list[i].fn;  // the list may grow while it runs
        try {
            fn();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void World::RunFixedSteps() {
    // Leftover time carries over: with steps of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01 for the next frame.
    time_.accumulator += time_.deltaTime;
    int steps = 0;
    // A fixedDeltaTime of zero would never use up the accumulator, so no steps run then. It is
    // read again each time, as a callback may change it.
    while (time_.fixedDeltaTime > 0 && time_.accumulator >= time_.fixedDeltaTime) {
        if (steps == time_.maxPhysicsStepsPerFrame) {
            // Too far behind: drop the backlog rather than spiral.
            time_.accumulator = std::fmod(time_.accumulator, static_cast<double>(time_.fixedDeltaTime));
            break;
        }
        const double step = time_.fixedDeltaTime;
        time_.accumulator -= step;
        time_.fixedTime += step;
        // Turns the step back into real time: at timeScale 0.5 a step of 0.02 stands for 0.04.
        time_.fixedUnscaledTime += time_.timeScale > 0 ? step / time_.timeScale : step;
        time_.inFixedTimeStep = true;
        EachCaller(kFixedUpdateCaller, [&](Behaviour* b) {
            // Fixed steps come before the Start pass in Step, so a new behaviour gets its first
            // FixedUpdate in the frame after its Start at the earliest.
            if (b->started_) Call(b, &Behaviour::FixedUpdate);
        });
        RunPhaseCallbacks(FramePhase::PhysicsStep);
        time_.inFixedTimeStep = false;
        ++steps;
    }
}

void World::Step() {
    MakeCurrent();
    inFrame_ = true;
    // The frame's own CPU time, for the frame timings (a measurement, never a clock of the game).
    const auto frameStart = std::chrono::steady_clock::now();
    const double now = rt::Clock::Current().RealtimeSinceStartup();
    // A clock that steps backwards counts as no time passed.
    const double real = std::max(0.0, now - time_.lastRealtime);
    time_.lastRealtime = now;
    time_.unscaledDeltaTime = real;
    // The cap applies before the scale: 0.5 real seconds with a maximum of 0.1 and a scale of 2
    // give 0.2. unscaledTime still advances by the full 0.5.
    time_.deltaTime = std::min(real, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    Input::BeginFrame();  // input queued by the host becomes this frame's input
    RunPhaseCallbacks(FramePhase::Input);
    RunFixedSteps();

    // Merged here so that behaviours registered by the input phase or the fixed steps still start
    // and update in this frame.
    MergeAdded();
    if (awaitingStart_ > 0)
        EachBehaviour([&](Behaviour* b) {
            if (!b->started_) {
                // Set before the call, so a Start that throws is not repeated every frame.
                b->started_ = true;
                --awaitingStart_;
                Call(b, &Behaviour::Start);
            }
        });
    // A separate pass, so every Start of this frame comes before the first Update.
    EachCaller(kUpdateCaller, [&](Behaviour* b) {
        if (b->started_) Call(b, &Behaviour::Update);
    });
    StepRoutines(false);
    rt::MainQueue().RunPending();
    RunPhaseCallbacks(FramePhase::BeforeLateUpdate);
    EachCaller(kLateUpdateCaller, [&](Behaviour* b) {
        if (b->started_) Call(b, &Behaviour::LateUpdate);
    });

    inEndOfFrame_ = true;
    StepRoutines(true);
    inEndOfFrame_ = false;
    Debug::DispatchMainThread();
    RunPhaseCallbacks(FramePhase::EndOfFrame);

    ProcessDestroys();
    RunDueSceneLoads(*this);
    // Repeated for the objects that the scene loads queued for destruction, so they do not live
    // into the next frame.
    ProcessDestroys();
    // From here the order matters: the lists and then the indexes drop their dead entries, and
    // released_ lets go of the memory last.
    Compact();
    if (indexHasDead_) DropDeadFromIndex();  // before their memory goes
    released_.clear();
    inFrame_ = false;
    FrameTimingManager::RecordFrame(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
    if (Application::quitRequested()) Quit();
}

void World::RunFrames(int n, double dt, const std::function<void(double)>& advance) {
    for (int i = 0; i < n; ++i) {
        // advance is expected to move the clock that Step reads. Without it dt has no effect and
        // each frame measures the clock as it stands.
        if (advance) advance(dt);
        Step();
    }
}

void World::Dispatch(void (Behaviour::*fn)(bool), bool value) {
    // Behaviours registered since the last merge are told too, even before their Start.
    MergeAdded();
    EachBehaviour([&](Behaviour* b) {
        try {
            (b->*fn)(value);
        } catch (...) {
            Debug::LogException(std::current_exception(), b);
        }
    });
}

void World::SetFocus(bool hasFocus) {
    if (focus_ == hasFocus) return;
    // Stored before the callbacks, so a repeated call with the same value from inside one of them
    // does nothing.
    focus_ = hasFocus;
    Dispatch(&Behaviour::OnApplicationFocus, hasFocus);
}

void World::SetPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Dispatch(&Behaviour::OnApplicationPause, paused);
}

void World::Quit() {
    if (quitting_) return;
    // Not cleared again in this code, so the quit callbacks run once however often Quit is called.
    quitting_ = true;
    MergeAdded();
    EachBehaviour([&](Behaviour* b) { Call(b, &Behaviour::OnApplicationQuit); });
    // After the quit callbacks, so that what they write is kept.
    Preferences::Save();
}

// ---- copies ----------------------------------------------------------------------------------

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    std::map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Holds Awake and OnEnable back until the fields are copied; without it they would see default
    // values and unmapped references.
    BeginActivationBatch();
    // Objects and components first, so references can be mapped afterwards.
    std::function<GameObject*(const GameObject&, Transform*)> copy = [&](const GameObject& src, Transform* under) {
        GameObject* g = CreateGameObject(src.name(), under);
        map[&src] = g;
        // Written to the field directly, so no activation callbacks run while the tree is half
        // built.
        g->activeSelf_ = src.activeSelf_;
        g->layer_ = src.layer_;
        g->tag_ = src.tag_;
        g->set_hideFlags(src.hideFlags());
        for (size_t i = 0; i < src.components_.size(); ++i) {
            const Component* sc = src.components_[i].get();
            if (!sc->IsAlive()) continue;
            Component* dc = nullptr;
            if (i == 0) {
                // The copy was created with a plain transform; this gives it a rectangle, so
                // transform() must be read again afterwards.
                if (dynamic_cast<const RectTransform*>(sc)) g->AddComponent<RectTransform>();
                dc = g->transform();
            } else if (sc->GetType().CanCreateInstance()) {
                auto made = std::dynamic_pointer_cast<Component>(sc->GetType().CreateInstance());
                if (made && g->Attach(made)) dc = made.get();
            }
            if (!dc) {
                Debug::LogWarning("Cannot copy the component \"" + sc->GetType().FullName() + "\" of \"" + src.name() + "\"",
                                  sc);
                // Leaves the component out of map, so references to it in the copy keep pointing
                // at the original.
                continue;
            }
            map[sc] = dc;
            pairs.emplace_back(sc, dc);
        }
        for (int i = 0; i < src.transform_->childCount(); ++i) copy(*src.transform_->GetChild(i)->gameObject(), g->transform());
        return g;
    };
    GameObject* top = copy(original, parent);
    for (auto [sc, dc] : pairs) {
        if (auto* st = dynamic_cast<const Transform*>(sc)) {
            auto* dt = static_cast<Transform*>(dc);
            if (auto* sr = dynamic_cast<const RectTransform*>(st)) {
                auto* dr = static_cast<RectTransform*>(dt);
                dr->set_anchorMin(sr->anchorMin());
                dr->set_anchorMax(sr->anchorMax());
                dr->set_pivot(sr->pivot());
                dr->set_sizeDelta(sr->sizeDelta());
                dr->set_anchoredPosition(sr->anchoredPosition());
            }
            // After the rectangle, which places the object from its anchors: a root canvas placed
            // by its position keeps it.
            dt->localPosition_ = st->localPosition_;
            dt->localRotation_ = st->localRotation_;
            dt->localScale_ = st->localScale_;
            dt->Moved();
            continue;
        }
        const rt::TypeInfo& type = sc->GetType();
        for (const rt::FieldInfo* f : type.GetFields(rt::BindingFlags::Instance | rt::BindingFlags::Public | rt::BindingFlags::NonPublic)) {
            if (!f->IsSerialized()) continue;
            try {
                rt::Value v = f->GetValue(sc);
                if (auto* p = v.TryGet<std::shared_ptr<rt::Object>>(); p && *p) {
                    // A reference into the copied tree is turned to the copy; one to an object
                    // outside it is not in map and stays shared with the original.
                    auto it = map.find(dynamic_cast<const Object*>(p->get()));
                    if (it != map.end()) v = rt::Value(std::static_pointer_cast<rt::Object>(it->second->shared_from_this()));
                }
                f->SetValue(dc, v);
                // Calls on objects inside the copied tree go to their copies.
                if (&f->MemberType() == &rt::TypeOf<StoredCalls>())
                    static_cast<StoredCalls*>(f->Address(f->DeclaringType().FromObject(dc)))->Remap([&](const Object* o) -> Object* {
                        auto it = map.find(o);
                        return it == map.end() ? nullptr : it->second;
                    });
            } catch (const std::exception& e) {
                // One field that cannot be read or written costs a warning, and the remaining
                // fields are still copied.
                Debug::LogWarning("Cannot copy the field \"" + f->Name() + "\" of \"" + type.FullName() + "\": " + e.what(), sc);
            }
        }
        // Set past the setter so that nothing runs yet; ActivateBatch reads the flag when the
        // batch ends.
        if (auto* sb = dynamic_cast<const Behaviour*>(sc)) static_cast<Behaviour*>(dc)->enabled_ = sb->enabled_;
    }
    mainCameraKnown_ = false;  // copied enabled flags were written past set_enabled
    // Awake and OnEnable of the copies run here, unless an outer batch is open; then they wait for
    // its end and the returned object has not woken yet.
    EndActivationBatch();
    return top;
}

}  // namespace engine
