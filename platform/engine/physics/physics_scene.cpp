/*
 * Runs a world's physics step and answers its ray casts from a snapshot with one entry per
 * collider. Static entries are sorted along one axis and spread over a row of cells, while body
 * entries sit in plain lists; the static part is rebuilt only when the structure or something
 * static changed. A step integrates the bodies, pushes dynamic ones out of solid shapes, finds
 * trigger overlaps, and compares the sorted pair tables with those of the step before to make
 * events. Receivers are called last, when the new tables are in place, because they may add,
 * remove or move objects.
 */
#include "platform/engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/debug_log.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/collision_receiver.h"
#include "platform/engine/physics/physics_settings.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/world.h"

namespace engine::detail {

namespace {

// Surfaces this close count as touching, so a body resting on or sliding along a surface keeps
// one contact instead of beginning a new one every step.
constexpr float kContactOffset = 0.01f;
// Upper limit on rounds of pushing a body out of solids: leaving one shape can press it into
// another, so one round may not settle it.
constexpr int kResolvePasses = 4;

std::unordered_map<World*, std::unique_ptr<PhysicsScene>>& Table() {
    static std::unordered_map<World*, std::unique_ptr<PhysicsScene>> table;
    return table;
}

float Comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Bounds that merely touch count as overlapping, and a NaN in any bound makes the answer false.
bool BoundsOverlap(Vector3 smin, Vector3 smax, Vector3 min, Vector3 max) {
    return smin.x <= max.x && smax.x >= min.x && smin.y <= max.y && smax.y >= min.y && smin.z <= max.z &&
           smax.z >= min.z;
}
bool BoundsOverlap(const WorldShape& s, Vector3 min, Vector3 max) { return BoundsOverlap(s.min, s.max, min, max); }

// Kept inputs holding a NaN, which == never finds equal to anything.
bool HasNaN(const ColliderInputs& in) {
    for (float v : {in.center.x, in.center.y, in.center.z, in.size.x, in.size.y, in.size.z, in.radius, in.height})
        if (std::isnan(v)) return true;
    return false;
}

// a == b for a kept input b that is not NaN: equal bits first (the usual answer, and cheaper),
// then as numbers (0 and -0).
template <class T> bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0 || a == b; }

// A layer outside the valid range gets no bit, which avoids an invalid shift and means that no
// layer mask selects it.
uint32_t LayerBit(int layer) { return PhysicsSettings::ValidLayer(layer) ? 1u << layer : 0u; }

// Cells of the ray-cast grid: about one per static shape, none smaller than this.
constexpr float kMinCell = 0.5f;
constexpr int kMaxCells = 4096;

Vector3 FreezePosition(Vector3 v, RigidbodyConstraints c) {
    if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

Vector3 FreezeRotation(Vector3 w, RigidbodyConstraints c) {
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
    return w;
}

enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };

// One side's view of a pair: `self` is the collider being told. Step() makes two events per pair,
// with the sides swapped and a contact's normal reversed.
struct Event {
    EventKind kind;
    Collider* self;
    Collider* other;
    Vector3 normal;
    Vector3 point;
};

void DeliverTo(GameObject* g, const Event& e) {
    auto components = g->components();  // a receiver may add or remove components
    for (auto& c : components) {
        auto* receiver = dynamic_cast<ICollisionReceiver*>(c.get());
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        // Tested right before each call, because a receiver called earlier in this loop may have
        // destroyed or disabled this one.
        if (!receiver || !behaviour || !behaviour->IsAlive() || !behaviour->isActiveAndEnabled()) continue;
        try {
            switch (e.kind) {
            case EventKind::CollisionEnter: receiver->OnCollisionEnter(Collision{e.other, e.normal, e.point}); break;
            case EventKind::TriggerEnter: receiver->OnTriggerEnter(e.other); break;
            case EventKind::TriggerExit: receiver->OnTriggerExit(e.other); break;
            }
        } catch (...) {
            // One receiver's exception is logged and kept here, so the others still run and Step()
            // reaches the line that clears stepping_.
            Debug::LogException(std::current_exception());
        }
    }
}

void Deliver(const Event& e) {
    // Receivers of earlier events in the same step may have destroyed either collider.
    if (!Object::IsAlive(e.self) || !Object::IsAlive(e.other)) return;
    GameObject* own = e.self->gameObject();
    DeliverTo(own, e);
    Rigidbody* body = e.self->attachedRigidbody();
    // The body's object is left out when it is the collider's own, so its receivers are not told
    // twice.
    if (body && body->gameObject() != own && Object::IsAlive(e.self)) DeliverTo(body->gameObject(), e);
}

}  // namespace

PhysicsScene* PhysicsScene::Find(World* w, bool create) {
    if (!w) return nullptr;
    auto& table = Table();
    auto it = table.find(w);
    if (it != table.end()) {
        lastWorld_ = w;
        lastScene_ = it->second.get();
        return it->second.get();
    }
    if (!create) return nullptr;
    auto* scene = new PhysicsScene(w);
    table.emplace(w, std::unique_ptr<PhysicsScene>(scene));
    lastWorld_ = w;
    lastScene_ = scene;
    // The callback captures the world and looks the scene up at each run, so it holds no pointer
    // to a scene that may have been erased. A scene emptied by its own receivers is erased here,
    // after Step() has returned.
    scene->callbackId_ = w->AddPhaseCallback(FramePhase::PhysicsStep, [w] {
        if (PhysicsScene* s = Of(w, false)) {
            s->Step(w->time().fixedDeltaTime);
            EraseIfEmpty(w);
        }
    });
    return scene;
}

void PhysicsScene::EraseIfEmpty(World* w) {
    auto& table = Table();
    auto it = table.find(w);
    // A scene that is stepping is kept even when empty, since Step() is still using its members.
    if (it == table.end() || !it->second->Empty() || it->second->stepping_) return;
    w->RemovePhaseCallback(it->second->callbackId_);
    // The remembered last lookup has to go together with the scene, or it would point to freed
    // memory.
    if (lastWorld_ == w) {
        lastWorld_ = nullptr;
        lastScene_ = nullptr;
    }
    table.erase(it);
}

void PhysicsScene::Add(Collider* c) {
    // A collider is listed once. Its place in this list becomes its entry index, which settles
    // ties between ray hits at equal distance.
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
    stale_ = structureChanged_ = true;
}

void PhysicsScene::Remove(Collider* c) {
    std::erase(colliders_, c);
    CountStatic(c, false);
    // Dropping the pairs leaves no pointer to the collider in the tables, and it is also why a
    // disabled collider gets no exit event.
    Forget(contacts_, c);
    Forget(triggers_, c);
    stale_ = structureChanged_ = true;  // the snapshot is rebuilt before its next use
    // Has to stay last: it may destroy this scene.
    EraseIfEmpty(world_);
}

void PhysicsScene::Add(Rigidbody* b) {
    if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
    stale_ = structureChanged_ = true;
}

void PhysicsScene::Remove(Rigidbody* b) {
    std::erase(bodies_, b);
    // The pair tables hold colliders and not bodies, so there is nothing to forget here; the next
    // refresh assigns the body's colliders anew.
    stale_ = structureChanged_ = true;
    EraseIfEmpty(world_);
}

void PhysicsScene::Forget(PairMap& pairs, const Collider* c) {
    std::erase_if(pairs, [&](const KeyedPair& kp) { return kp.pair.a == c || kp.pair.b == c; });
}

PhysicsScene::Pair* PhysicsScene::FindPair(PairMap& pairs, size_t from, const PairKey& key) {
    // A linear search, because the tables filled during a step are sorted only at its end. `from`
    // limits it to the pairs added since the current body's turn began.
    for (size_t i = from; i < pairs.size(); ++i)
        if (pairs[i].key == key) return &pairs[i].pair;
    return nullptr;
}

bool PhysicsScene::HasPair(const PairMap& sorted, const PairKey& key) {
    // Needs a table sorted by key. Step() sorts both tables before they are kept, and Forget()
    // only erases, which preserves the order.
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const KeyedPair& kp, const PairKey& k) { return kp.key < k; });
    return it != sorted.end() && it->key == key;
}

void PhysicsScene::CountStatic(Collider* c, bool counted) {
    // The flag makes repeated calls harmless, so a collider adds one to its transform's count and
    // later takes the same one away.
    if (c->countedStatic_ == counted) return;
    c->countedStatic_ = counted;
    if (Transform* t = c->transform()) t->CountStaticShapes(counted ? 1 : -1);
}

inline void PhysicsScene::EnsureSnapshot() {
    // A full refresh happens at most once per frame and step unless something marks the snapshot
    // stale; ten ray casts in a row share one. If only some bodies moved, just their entries are
    // redone.
    if (stale_ || builtFrame_ != world_->time().frameCount || builtStep_ != steps_) Refresh();
    else if (!movedBodies_.empty()) RefreshMovedBodies();
}

void PhysicsScene::BodyMoved(const Rigidbody* b) {
    if (stale_) return;  // the whole snapshot is refreshed anyway
    const auto it = std::find(bodies_.begin(), bodies_.end(), b);
    if (it == bodies_.end()) {
        // The body is not listed in this scene, so there is no index to note and the whole
        // snapshot is refreshed instead.
        stale_ = true;
        return;
    }
    const int index = static_cast<int>(it - bodies_.begin());
    // An index is noted once however often the body moves before the next query, so its shapes are
    // computed once.
    if (std::find(movedBodies_.begin(), movedBodies_.end(), index) == movedBodies_.end()) movedBodies_.push_back(index);
}

void PhysicsScene::RefreshMovedBodies() {
    for (int b : movedBodies_)
        for (int i : bodyEntries_[static_cast<size_t>(b)]) RefreshBodyEntry(i, true);
    movedBodies_.clear();
    // The entries were read again with their layer, trigger and kinematic state, so the lists
    // sorted by these have to be made again too.
    ListBodyShapes();
}

void PhysicsScene::Refresh(bool bodyShapes) {
    // Bodies are assigned first because MakeEntry() reads colliderBody_. A structure change also
    // forces the full rebuild, without which entry i would no longer belong to collider i.
    if (structureChanged_) {
        FindBodies();
        structureChanged_ = false;
        staticsChanged_ = true;
    }
    // With bodyShapes false the lighter path leaves the bodies' old shapes in place, so the caller
    // has to recompute them before use, as Step() does through RefreshBody().
    if (staticsChanged_ || StaticInputsChanged()) RebuildAll();
    else RefreshBodyEntries(bodyShapes);
    stale_ = false;
    movedBodies_.clear();
    builtFrame_ = world_->time().frameCount;
    builtStep_ = steps_;
}

void PhysicsScene::FindBodies() {
    std::unordered_map<const Rigidbody*, int> bodyIndex;
    for (size_t i = 0; i < bodies_.size(); ++i) bodyIndex[bodies_[i]] = static_cast<int>(i);
    colliderBody_.clear();
    for (Collider* c : colliders_) {
        auto it = bodyIndex.find(c->attachedRigidbody());
        // -1 marks a static collider. A collider whose Rigidbody is not listed in this scene gets
        // it too.
        const int body = it == bodyIndex.end() ? -1 : it->second;
        colliderBody_.push_back(body);
        // Static colliders have their transforms report changes.
        CountStatic(c, body < 0);
    }
}

PhysicsScene::Entry PhysicsScene::MakeEntry(size_t colliderIndex) const {
    Collider* c = colliders_[colliderIndex];
    const int body = colliderBody_[colliderIndex];
    Entry e{c, body, c->gameObject()->layer(), c->isTrigger, body >= 0 && !bodies_[body]->isKinematic,
            c->ComputeWorldShape(), {}, InputsKind::Other};
    // Only static entries keep their inputs for comparison; entries of bodies are read afresh at
    // each refresh.
    if (body < 0) {
        e.inputs = c->Inputs();
        // A type of the engine's own reports these fields and no others; one derived from it
        // may report more, so it is asked.
        const std::type_info& type = typeid(*c);
        if (HasNaN(e.inputs)) e.inputsKind = InputsKind::Other;  // never equal: compared as they are
        else if (type == typeid(SphereCollider)) e.inputsKind = InputsKind::Sphere;
        else if (type == typeid(BoxCollider)) e.inputsKind = InputsKind::Box;
        else if (type == typeid(CapsuleCollider)) e.inputsKind = InputsKind::Capsule;
    }
    return e;
}

bool PhysicsScene::StaticInputsChanged() const {
    // As comparing Inputs() with the kept ones, without making them: this runs twice a step.
    for (int i : sorted_) {
        const Entry& e = entries_[i];
        const ColliderInputs& in = e.inputs;
        const Collider* c = e.collider;
        // Layer and trigger state are copied into the slots and cell masks, so a change in either
        // needs a rebuild even though the shape stays the same.
        if (c->gameObject()->layer() != in.layer || c->isTrigger != in.isTrigger) return true;
        bool same = true;
        switch (e.inputsKind) {
        case InputsKind::Sphere: {
            // The cast holds because the kind was set only for an exact type match in MakeEntry().
            const auto* s = static_cast<const SphereCollider*>(c);
            same = Same(s->center, in.center) && Same(s->radius, in.radius);
            break;
        }
        case InputsKind::Box: {
            const auto* b = static_cast<const BoxCollider*>(c);
            same = Same(b->center, in.center) && Same(b->size, in.size);
            break;
        }
        case InputsKind::Capsule: {
            const auto* k = static_cast<const CapsuleCollider*>(c);
            same = Same(k->center, in.center) && Same(k->radius, in.radius) && Same(k->height, in.height) &&
                   k->direction == in.direction;
            break;
        }
        case InputsKind::Other: same = c->Inputs() == in; break;
        }
        if (!same) return true;
    }
    return false;
}

// Meant for entries that belong to a body: e.body is used as an index below, and static entries
// have -1 there.
void PhysicsScene::RefreshBodyEntry(int i, bool shape) {
    // The structure is unchanged, so entries keep their places: collider i is entry i.
    Entry& e = entries_[i];
    const Collider* c = colliders_[static_cast<size_t>(i)];
    e.layer = c->gameObject()->layer();
    e.trigger = c->isTrigger;
    e.dynamic = !bodies_[e.body]->isKinematic;
    if (shape) e.shape = c->ComputeWorldShape();
}

void PhysicsScene::RefreshBodyEntries(bool shapes) {
    for (int i : bodyShapes_) RefreshBodyEntry(i, shapes);
    ListBodyShapes();
}

void PhysicsScene::ListBodyShapes() {
    bodyLayers_ = 0;
    solidBodyShapes_.clear();
    triggerBodyShapes_.clear();
    for (int i : bodyShapes_) {
        const Entry& e = entries_[i];
        bodyLayers_ |= LayerBit(e.layer);
        if (e.trigger) triggerBodyShapes_.push_back(i);
        else if (!e.dynamic) solidBodyShapes_.push_back(i);
    }
}

void PhysicsScene::RebuildAll() {
    entries_.clear();
    entries_.reserve(colliders_.size());
    bodyEntries_.assign(bodies_.size(), {});
    sorted_.clear();
    bodyShapes_.clear();
    for (size_t ci = 0; ci < colliders_.size(); ++ci) {
        // Each collider adds exactly one entry, so this index equals the collider's place in
        // colliders_, which RefreshBodyEntry() relies on.
        const int index = static_cast<int>(entries_.size());
        entries_.push_back(MakeEntry(ci));
        const int body = entries_.back().body;
        if (body >= 0) {
            bodyEntries_[body].push_back(index);
            bodyShapes_.push_back(index);
        } else {
            sorted_.push_back(index);
        }
    }
    // Sweep along the axis over which the static shapes spread most (the track's length).
    float spread[3] = {0, 0, 0};
    if (!sorted_.empty()) {
        Vector3 lo = entries_[sorted_[0]].shape.min, hi = lo;
        for (int i : sorted_) {
            const WorldShape& s = entries_[i].shape;
            lo = Vector3{std::min(lo.x, s.min.x), std::min(lo.y, s.min.y), std::min(lo.z, s.min.z)};
            hi = Vector3{std::max(hi.x, s.max.x), std::max(hi.y, s.max.y), std::max(hi.z, s.max.z)};
        }
        for (int k = 0; k < 3; ++k) spread[k] = Comp(hi, k) - Comp(lo, k);
    }
    // Ties prefer z, then x. Spreads of 40, 5 and 300 along x, y and z choose 2, and with no
    // static shapes the result is 2 as well.
    axis_ = spread[2] >= spread[0] && spread[2] >= spread[1] ? 2 : (spread[0] >= spread[1] ? 0 : 1);
    // A stable sort keeps shapes with equal lower ends in list order, so Query() visits them in a
    // repeatable order.
    std::stable_sort(sorted_.begin(), sorted_.end(), [&](int x, int y) {
        return Comp(entries_[x].shape.min, axis_) < Comp(entries_[y].shape.min, axis_);
    });
    slots_.clear();
    for (int i : sorted_) {
        const Entry& e = entries_[i];
        // The slot carries its own bounds, layer bit and trigger flag, so a scan can reject it
        // without reading the larger entry. The 0 is a placeholder for firstCell, which
        // BuildCells() fills in.
        slots_.push_back(Slot{e.shape.min, e.shape.max, LayerBit(e.layer), i, 0, static_cast<int>(slots_.size()), e.trigger});
    }
    ListBodyShapes();
    BuildCells();
    staticsChanged_ = false;
}

// Maps a position on the sweep axis to a cell, with everything outside falling into the end cells.
// From a start of 10 with cells of 2, the value 15 gives 2.5 and so cell 2, while 3 gives cell 0.
int PhysicsScene::CellOf(float v) const {
    // Clamped in floating point first, so huge, infinite and NaN ends stay in range.
    const float f = (v - cellLo_) / cellSize_;
    if (!(f >= 0)) return 0;
    if (f >= static_cast<float>(cellCount_ - 1)) return cellCount_ - 1;
    return static_cast<int>(f);
}

void PhysicsScene::BuildCells() {
    cellStart_.clear();
    cellSlots_.clear();
    cellSolidLayers_.clear();
    cellTriggerLayers_.clear();
    cellsInOrder_ = true;
    solidLayers_ = triggerLayers_ = 0;
    if (slots_.empty()) {
        cellCount_ = 0;
        return;
    }
    // The slots are sorted by their lower ends, so the first one already gives the lowest; the
    // highest upper end can belong to any slot and needs the loop.
    float lo = Comp(slots_.front().min, axis_), hi = lo, extents = 0;
    for (const Slot& s : slots_) {
        hi = std::max(hi, Comp(s.max, axis_));
        extents += Comp(s.max, axis_) - Comp(s.min, axis_);
    }
    const float spread = hi - lo;
    const float n = static_cast<float>(std::clamp(static_cast<int>(slots_.size()), 1, kMaxCells));
    cellLo_ = lo;
    // Cells large enough that long, overlapping shapes fill a few times as many places as there
    // are shapes, not their square.
    cellSize_ = std::max({kMinCell, spread / n, extents / (4 * n)});
    if (!std::isfinite(cellSize_)) cellSize_ = Mathf::Infinity;
    const float cells = spread / cellSize_;
    // The extra cell takes the far end itself: a spread of 400 in cells of 4 puts that end at
    // index 100, which needs 101 cells. An infinite cell size leads to a single cell.
    cellCount_ = std::isfinite(cells) ? std::clamp(static_cast<int>(cells) + 1, 1, kMaxCells) : 1;
    // Counting pass, then each slot goes into every cell its bounds cover.
    cellStart_.assign(static_cast<size_t>(cellCount_) + 1, 0);
    for (Slot& s : slots_) {
        s.firstCell = CellOf(Comp(s.min, axis_));
        // Counts are stored one place further on, so that the running sum below turns them into
        // start positions: counts of 2, 0 and 3 become 0, 2, 2, 5, and cell k spans from its start
        // to the next one.
        for (int k = s.firstCell, last = CellOf(Comp(s.max, axis_)); k <= last; ++k) ++cellStart_[k + 1];
    }
    for (int k = 0; k < cellCount_; ++k) cellStart_[k + 1] += cellStart_[k];
    cellSlots_.resize(static_cast<size_t>(cellStart_[cellCount_]));
    // The next free place in each cell, kept apart so that cellStart_ stays unchanged for the
    // queries.
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    // If first cells never go down along the sorted slots, walking the cells yields slots in index
    // order, and Query() can do without its sort.
    for (size_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].firstCell < slots_[i - 1].firstCell) cellsInOrder_ = false;
    cellSolidLayers_.assign(static_cast<size_t>(cellCount_), 0);
    cellTriggerLayers_.assign(static_cast<size_t>(cellCount_), 0);
    for (size_t i = 0; i < slots_.size(); ++i)
        for (int k = slots_[i].firstCell, last = CellOf(Comp(slots_[i].max, axis_)); k <= last; ++k) {
            // The cells hold whole copies of the slots, so firstCell must have been set in the
            // counting pass before this point.
            cellSlots_[fill[k]++] = slots_[i];
            (slots_[i].trigger ? cellTriggerLayers_ : cellSolidLayers_)[k] |= slots_[i].layerBit;
        }
    for (int k = 0; k < cellCount_; ++k) {
        solidLayers_ |= cellSolidLayers_[k];
        triggerLayers_ |= cellTriggerLayers_[k];
    }
}

template <class F> void PhysicsScene::Query(Vector3 min, Vector3 max, F&& f, int layerMask, Only only) const {
    // The static shapes in sorted order (a slot's index is its place in it), then the bodies'.
    if (cellsInOrder_) return QueryCells(min, max, f, layerMask, only);
    // Order matters to ResolveContacts(), where each push changes what the next shape meets, so
    // slots found out of order are gathered and sorted first. picked_ is shared scratch space: f
    // must not start another Query().
    picked_.clear();
    ForEachCellSlot(min, max, layerMask, only, [&](int slot) { picked_.push_back(slot); });
    std::sort(picked_.begin(), picked_.end());
    for (int slot : picked_) f(slots_[slot].entry);
    QueryBodies(min, max, f, layerMask, only);
}

template <class F>
void PhysicsScene::QueryBodies(Vector3 min, Vector3 max, F&& f, int layerMask, Only only) const {
    // Leaves early when no body shape lies on a requested layer.
    if (!(static_cast<uint32_t>(layerMask) & bodyLayers_)) return;
    const std::vector<int>& kept =
        only == Only::All ? bodyShapes_ : (only == Only::Solid ? solidBodyShapes_ : triggerBodyShapes_);
    // With Only::Solid the list lacks dynamic bodies' shapes as well as triggers.
    for (int i : kept) {
        const Entry& e = entries_[i];
        if (PhysicsSettings::InMask(layerMask, e.layer) && BoundsOverlap(e.shape, min, max)) f(i);
    }
}

template <class F>
void PhysicsScene::ForEachCellSlot(Vector3 min, Vector3 max, int layerMask, Only only, F&& f) const {
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    // The unwanted kind gets an empty mask, so a cell holding only that kind is passed over
    // without reading its slots.
    const uint32_t solidMask = only == Only::Triggers ? 0 : mask, triggerMask = only == Only::Solid ? 0 : mask;
    // Without static shapes both layer masks are 0, so this return also keeps the code below from
    // indexing cells that do not exist.
    if (!(solidLayers_ & solidMask) && !(triggerLayers_ & triggerMask)) return;  // none of them anywhere
    const int first = CellOf(Comp(min, axis_)), last = CellOf(Comp(max, axis_));
    for (int k = first; k <= last; ++k) {
        if (!(cellSolidLayers_[k] & solidMask) && !(cellTriggerLayers_[k] & triggerMask)) continue;
        for (int j = cellStart_[k]; j < cellStart_[k + 1]; ++j) {
            const Slot& s = cellSlots_[j];
            if (!(s.layerBit & mask) || (only != Only::All && s.trigger != (only == Only::Triggers))) continue;
            // A slot in several of these cells is taken in the first of them only.
            if (std::max(s.firstCell, first) != k) continue;
            if (BoundsOverlap(s.min, s.max, min, max)) f(s.index);
        }
    }
}

template <class F> void PhysicsScene::QueryCells(Vector3 min, Vector3 max, F&& f, int layerMask, Only only) const {
    ForEachCellSlot(min, max, layerMask, only, [&](int slot) { f(slots_[slot].entry); });
    QueryBodies(min, max, f, layerMask, only);
}

bool PhysicsScene::Raycast(Vector3 origin, Vector3 dir, float maxDistance, int layerMask, RaycastHit* nearest,
                           std::vector<RaycastHit>* all) {
    dir = Vector3::Normalize(dir);
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (dir.SqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    EnsureSnapshot();
    // An infinite reach times a direction component of 0 would be NaN and spoil the bounds below;
    // a large finite limit avoids that.
    const float reach = std::min(maxDistance, 1e30f);
    Vector3 end = origin + dir * reach;
    Vector3 min{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)};
    Vector3 max{std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)};
    const bool hitTriggers = PhysicsSettings::queriesHitTriggers;
    // Nearest first; equal distances keep the order colliders were enabled in.
    auto before = [](float d1, int e1, float d2, int e2) { return d1 != d2 ? d1 < d2 : e1 < e2; };
    int bestEntry = -1;
    RaycastHit best;
    if (all) found_.clear();
    // The nearest hit and the sorted list are the same whatever order the shapes come in.
    QueryCells(min, max, [&](int i) {
        const Entry& e = entries_[i];
        if (e.trigger && !hitTriggers) return;
        float d;
        Vector3 n;
        if (!RayShape(e.shape, origin, dir, reach, d, n)) return;
        if (all) found_.push_back({i, RaycastHit{origin + dir * d, n, d, e.collider}});
        if (bestEntry < 0 || before(d, i, best.distance, bestEntry)) {
            bestEntry = i;
            best = RaycastHit{origin + dir * d, n, d, e.collider};
        }
    }, layerMask, Only::All);
    if (bestEntry < 0) return false;
    if (nearest) *nearest = best;
    if (all) {
        std::sort(found_.begin(), found_.end(), [&](const Found& x, const Found& y) {
            return before(x.hit.distance, x.entry, y.hit.distance, y.entry);
        });
        // Hits are appended to the caller's list, and found_ keeps its storage for the next cast.
        for (auto& f : found_) all->push_back(f.hit);
    }
    return true;
}

// Applies a requested position to any body, and forces and rotation to non-kinematic ones.
// Velocity is only updated here; Move() turns it into displacement once contacts can be resolved.
void PhysicsScene::Integrate(Rigidbody& b, float dt) {
    Transform* t = b.transform();
    if (b.hasMovePosition_) t->set_position(b.movePosition_);
    if (!b.isKinematic) {
        Vector3 v = b.velocity;
        if (b.useGravity) v = v + PhysicsSettings::gravity * dt;
        v = v + b.pendingAcceleration_ * dt + b.pendingVelocityChange_;
        // Drag scales the velocity after the accelerations are added: drag 1 with a step of 0.02
        // leaves 98 percent. The floor of 0 stops a large drag from reversing the motion.
        v = v * std::max(0.0f, 1.0f - b.drag * dt);
        b.velocity = FreezePosition(v, b.constraints);
        Vector3 w = FreezeRotation(b.angularVelocity, b.constraints);
        b.angularVelocity = w;
        float angle = w.Magnitude() * dt;
        // The new turn is multiplied on the left, so it acts about a world axis. An angle of 0 is
        // skipped, as a zero vector gives no axis.
        if (angle > 0) t->set_rotation(Quaternion::AngleAxis(angle * Mathf::Rad2Deg, w) * t->rotation());
    }
    // Cleared for kinematic bodies too, so that accelerations requested in this step are not saved
    // up for the moment the body becomes dynamic.
    b.pendingAcceleration_ = b.pendingVelocityChange_ = Vector3::zero();
    b.hasMovePosition_ = false;
}

void PhysicsScene::Move(int bodyIndex, float dt, PairMap& contacts) {
    Rigidbody& body = *bodies_[bodyIndex];
    float radius = Mathf::Infinity;
    for (int i : bodyEntries_[bodyIndex])
        if (!entries_[i].trigger && entries_[i].shape.kind == WorldShape::Kind::Round)
            radius = std::min(radius, entries_[i].shape.radius);
    const float travel = body.velocity.Magnitude() * dt;
    int steps = 1;
    // A fast body moves in parts of at most half its smallest round radius, so it does not jump
    // over thin shapes: travel 0.6 with radius 0.25 gives 0.6 / 0.125 = 4.8, so 5 parts. The
    // number stops at 16, beyond which the parts grow longer. Without a solid round shape one part
    // is enough, since only those are resolved.
    if (radius > 1e-4f && radius < Mathf::Infinity && travel > 0.5f * radius)
        steps = static_cast<int>(std::min(16.0f, std::ceil(travel / (0.5f * radius))));
    const float part = dt / static_cast<float>(steps);
    const size_t bodyPairs = contacts.size();
    Vector3 moved;
    for (int s = 0; s < steps; ++s) {
        // The velocity is read again for each part because ResolveContacts() may have removed the
        // portion that ran into a surface.
        Vector3 d = FreezePosition(body.velocity * part, body.constraints);
        for (int i : bodyEntries_[bodyIndex]) entries_[i].shape.Translate(d);
        moved = moved + d + ResolveContacts(bodyIndex, contacts, bodyPairs);
    }
    // Until now only the entries' shapes have moved; the transform is written once, with the sum
    // of all parts and pushes.
    if (moved.SqrMagnitude() > 0) body.transform()->set_position(body.transform()->position() + moved);
}

void PhysicsScene::RefreshBody(int bodyIndex) {
    for (int i : bodyEntries_[bodyIndex]) entries_[i].shape = entries_[i].collider->ComputeWorldShape();
}

// Pushes the body's round solid shapes out of static and kinematic solids, records each pair
// touched, and returns the total push for Move() to add to the transform.
Vector3 PhysicsScene::ResolveContacts(int bodyIndex, PairMap& contacts, size_t bodyPairs) {
    Rigidbody& body = *bodies_[bodyIndex];
    Vector3 moved;
    const Vector3 margin{kContactOffset, kContactOffset, kContactOffset};
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        bool pushed = false;
        for (int ei : bodyEntries_[bodyIndex]) {
            if (entries_[ei].trigger || entries_[ei].shape.kind != WorldShape::Kind::Round) continue;
            // The search box is fixed when the call starts, while the contact test inside reads
            // the shape as already pushed. Shapes reached only through a push are found in the
            // next pass.
            Query(entries_[ei].shape.min - margin, entries_[ei].shape.max + margin, [&](int oi) {
                const Entry& e = entries_[ei];
                const Entry& o = entries_[oi];
                if (o.body == bodyIndex || o.trigger || o.dynamic || !PhysicsSettings::LayersCollide(e.layer, o.layer))
                    return;
                Vector3 n, point;
                float depth;
                if (!RoundContact(e.shape, o.shape, kContactOffset, n, depth, point)) return;
                // Keys put the smaller instance id first, so a pair has the same key from either
                // side. The stored normal points toward the first collider and is flipped when
                // that is the other one.
                long long ide = e.collider->GetInstanceID(), ido = o.collider->GetInstanceID();
                PairKey key = ide < ido ? PairKey{ide, ido} : PairKey{ido, ide};
                // Each pair is found while its dynamic body moves, so only this body's pairs are searched.
                if (!FindPair(contacts, bodyPairs, key))
                    contacts.push_back({key, ide < ido ? Pair{e.collider, o.collider, n, point}
                                                       : Pair{o.collider, e.collider, -n, point}});
                // Within the contact offset but not penetrating: the pair is recorded as touching,
                // yet nothing is pushed.
                if (depth <= 0) return;
                Vector3 d = FreezePosition(n * depth, body.constraints);
                // All shapes of the body shift together, triggers included, to keep their
                // arrangement rigid.
                for (int own : bodyEntries_[bodyIndex]) entries_[own].shape.Translate(d);
                moved = moved + d;
                float vn = Vector3::Dot(body.velocity, n);
                // Removes only the speed into the surface: (3, -2, 0) against an upward normal has
                // vn = -2 and becomes (3, 0, 0), so the body slides on. A body already leaving is
                // untouched.
                if (vn < 0) body.velocity = FreezePosition(body.velocity - n * vn, body.constraints);
                pushed = true;
            }, ~0, Only::Solid);
        }
        if (!pushed) break;
    }
    return moved;
}

void PhysicsScene::FindTriggers(int bodyIndex, PairMap& triggers) {
    const size_t bodyPairs = triggers.size();  // a pair is found from one body only
    for (int ei : bodyEntries_[bodyIndex]) {
        // A trigger looks at every kind of shape and a solid only at triggers, because a pair
        // needs at least one trigger. Unlike contacts, this covers kinematic bodies too.
        const Entry& e = entries_[ei];
        // The pairs go into a table sorted by key, so the order shapes come in does not matter.
        QueryCells(e.shape.min, e.shape.max, [&](int oi) {
            const Entry& o = entries_[oi];
            // A pair of two bodies is found from the body listed first.
            if (o.body == bodyIndex || (o.body >= 0 && o.body < bodyIndex) || (!e.trigger && !o.trigger)) return;
            if (!PhysicsSettings::LayersCollide(e.layer, o.layer) || !Overlap(e.shape, o.shape)) return;
            long long ide = e.collider->GetInstanceID(), ido = o.collider->GetInstanceID();
            Pair p = ide < ido ? Pair{e.collider, o.collider, {}, {}} : Pair{o.collider, e.collider, {}, {}};
            const PairKey key = ide < ido ? PairKey{ide, ido} : PairKey{ido, ide};
            if (Pair* known = FindPair(triggers, bodyPairs, key)) *known = p;
            else triggers.push_back({key, p});
        }, ~0, e.trigger ? Only::All : Only::Triggers);
    }
}

void PhysicsScene::Step(float dt) {
    stepping_ = true;
    // Raising the count makes a snapshot built before this step out of date for EnsureSnapshot().
    ++steps_;
    Refresh(false);  // body shapes are made after the bodies move
    for (Rigidbody* b : bodies_) Integrate(*b, dt);
    // A separate loop after all bodies have integrated, since moving one transform can carry along
    // the colliders of bodies below it in the hierarchy.
    for (size_t i = 0; i < bodies_.size(); ++i) RefreshBody(static_cast<int>(i));
    PairMap& contacts = contactsNow_;
    PairMap& triggers = triggersNow_;
    contacts.clear();
    triggers.clear();
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (!bodies_[i]->isKinematic) Move(static_cast<int>(i), dt, contacts);
    // Runs after every move is finished, so overlaps are judged at the bodies' final positions for
    // this step.
    for (size_t i = 0; i < bodies_.size(); ++i) FindTriggers(static_cast<int>(i), triggers);
    const auto byKey = [](const KeyedPair& x, const KeyedPair& y) { return x.key < y.key; };
    std::sort(contacts.begin(), contacts.end(), byKey);
    std::sort(triggers.begin(), triggers.end(), byKey);

    // Collected in a local list before any receiver runs: contacts begun, then triggers left, then
    // triggers entered, each group in key order. Contacts that end produce no event.
    std::vector<Event> events;
    for (auto& [key, p] : contacts)
        if (!HasPair(contacts_, key)) {
            events.push_back({EventKind::CollisionEnter, p.a, p.b, p.normal, p.point});
            events.push_back({EventKind::CollisionEnter, p.b, p.a, -p.normal, p.point});
        }
    for (auto& [key, p] : triggers_)
        if (!HasPair(triggers, key)) {
            events.push_back({EventKind::TriggerExit, p.a, p.b, {}, {}});
            events.push_back({EventKind::TriggerExit, p.b, p.a, {}, {}});
        }
    for (auto& [key, p] : triggers)
        if (!HasPair(triggers_, key)) {
            events.push_back({EventKind::TriggerEnter, p.a, p.b, {}, {}});
            events.push_back({EventKind::TriggerEnter, p.b, p.a, {}, {}});
        }
    // Swapped before delivery, so a collider removed by a receiver is forgotten in the tables the
    // next step compares with. The old tables end up in contactsNow_ and triggersNow_, where their
    // storage is reused.
    contacts_.swap(contacts);
    triggers_.swap(triggers);
    // Objects moved by the step's callbacks are seen by the next query's rebuild.
    stale_ = true;
    for (const Event& e : events) Deliver(e);
    stepping_ = false;
}

}  // namespace engine::detail
