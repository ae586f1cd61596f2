#pragma once
// The physics of one world: its enabled colliders and bodies, a snapshot of their world shapes
// for queries, the step, and the contact and trigger pairs between steps. Created when a world's
// first collider or body is enabled, removed with its last.
// Static shapes (colliders without a body) are kept, sorted along the axis they spread most over,
// and filed in a grid of cells along it, until one of them may have changed: a collider or body
// came or went, a transform above a static collider changed (transforms report it) or a static
// collider's own inputs differ (compared whenever body shapes are refreshed). Body shapes are
// refreshed each step and frame, and a body's own when it is moved through its setters. Queries
// find static shapes through the cells; the step's take them in sorted order, which fixes the
// order contacts are resolved in, and ray casts in any order (their answer does not depend on it).
// Main thread only.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/world_shape.h"

namespace engine {
class World;
class Collider;
class Rigidbody;
}

namespace engine::detail {

class PhysicsScene {
public:
    // The scene of world w (made on demand when `create`), or null. Every ray cast asks: the
    // last answer is kept (dropped with its scene).
    static PhysicsScene* Of(World* w, bool create) {
        if (w && w == lastWorld_) return lastScene_;
        return Find(w, create);
    }

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    // Queries rebuild the snapshot first; with the structure, each collider's body is found again.
    void MarkStale() { stale_ = true; }
    // Body b was moved or turned through its own setters: its shapes are made again before the
    // next query (the rest of the snapshot is as fresh as it was).
    void BodyMoved(const Rigidbody* b);
    void Invalidate() { stale_ = structureChanged_ = true; }
    // A transform above a static collider changed; `reparented` when it moved in the hierarchy
    // (its colliders may belong to another body now).
    void StaticsMoved(bool reparented) {
        stale_ = staticsChanged_ = true;
        if (reparented) structureChanged_ = true;
    }

    bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, int layerMask, RaycastHit* nearest,
                 std::vector<RaycastHit>* all);
    void Step(float dt);

private:
    // The collider types whose inputs are read straight from their fields; Other asks the collider.
    enum class InputsKind : uint8_t { Other, Sphere, Box, Capsule };
    struct Entry {
        Collider* collider;
        int body;  // index into bodies_, -1 static
        int layer;
        bool trigger;
        bool dynamic;  // on a non-kinematic body
        WorldShape shape;
        ColliderInputs inputs;  // static entries: what the shape was made from
        InputsKind inputsKind;  // static entries: which of the collider's fields make `inputs`
    };
    struct Pair {
        Collider* a;  // lower instance id
        Collider* b;
        Vector3 normal;  // toward a
        Vector3 point;
    };
    using PairKey = std::pair<long long, long long>;
    struct KeyedPair {
        PairKey key;
        Pair pair;
    };
    // Pairs of one step, sorted by key once the step has found them all (the order events go out in).
    using PairMap = std::vector<KeyedPair>;
    // What a query needs of a static entry, packed together in sorted order.
    struct Slot {
        Vector3 min, max;
        uint32_t layerBit;  // 0 for a layer outside 0..31
        int entry;
        int firstCell;  // the grid cell of min
        int index;      // its place in sorted order
        bool trigger;
    };
    // Which entries a query may skip: none, triggers and dynamic bodies' (the step's contacts),
    // or all but triggers (pairs of a solid shape).
    enum class Only { All, Solid, Triggers };

    explicit PhysicsScene(World* w) : world_(w) {}
    static PhysicsScene* Find(World* w, bool create);
    bool Empty() const { return colliders_.empty() && bodies_.empty(); }
    // Drops the scene of w once it holds nothing and is not stepping.
    static void EraseIfEmpty(World* w);
    void EnsureSnapshot();
    // Brings the snapshot up to date: the whole of it when the structure or a static shape
    // changed, otherwise the entries on bodies (their shapes too unless `bodyShapes` is false).
    void Refresh(bool bodyShapes = true);
    void FindBodies();
    void RebuildAll();
    void RefreshBodyEntries(bool shapes);
    void RefreshMovedBodies();
    // Entry i (on a body) takes its collider's layer, trigger flag and body kind again, and its
    // shape too when `shape`.
    void RefreshBodyEntry(int i, bool shape);
    // The lists and layer bits of the entries on bodies, from their current flags.
    void ListBodyShapes();
    bool StaticInputsChanged() const;
    Entry MakeEntry(size_t colliderIndex) const;
    static void CountStatic(Collider* c, bool counted);
    // Calls f, in sorted order then body by body, on each entry whose bounds overlap the box,
    // whose layer is in the mask and that `only` keeps.
    template <class F> void Query(Vector3 min, Vector3 max, F&& f, int layerMask, Only only) const;
    // As Query, in no fixed order (for callers whose answer does not depend on it); sorted order
    // too while cellsInOrder_.
    template <class F> void QueryCells(Vector3 min, Vector3 max, F&& f, int layerMask, Only only) const;
    // Calls f on the index of each static slot the box overlaps, each once, in no fixed order.
    template <class F> void ForEachCellSlot(Vector3 min, Vector3 max, int layerMask, Only only, F&& f) const;
    template <class F> void QueryBodies(Vector3 min, Vector3 max, F&& f, int layerMask, Only only) const;
    void BuildCells();
    int CellOf(float v) const;
    // Velocity (forces, gravity, drag), teleports and rotation; the position moves in Move.
    void Integrate(Rigidbody& b, float dt);
    // Moves a dynamic body by its velocity in sub-steps of at most half its smallest radius (so it
    // cannot pass through a collider thicker than that), resolving contacts after each.
    void Move(int bodyIndex, float dt, PairMap& contacts);
    // Pushes the body's shapes out of what they penetrate; returns the displacement.
    // Pairs from contacts[bodyPairs] on are this body's.
    Vector3 ResolveContacts(int bodyIndex, PairMap& contacts, size_t bodyPairs);
    void FindTriggers(int bodyIndex, PairMap& triggers);
    void RefreshBody(int bodyIndex);
    static void Forget(PairMap& pairs, const Collider* c);
    // The pair of key among pairs[from..], or null.
    static Pair* FindPair(PairMap& pairs, size_t from, const PairKey& key);
    static bool HasPair(const PairMap& sorted, const PairKey& key);

    static inline World* lastWorld_ = nullptr;
    static inline PhysicsScene* lastScene_ = nullptr;

    World* world_;
    int callbackId_ = 0;
    std::vector<Collider*> colliders_;  // enable order
    std::vector<Rigidbody*> bodies_;
    std::vector<Entry> entries_;
    std::vector<std::vector<int>> bodyEntries_;  // per body: its entries
    std::vector<int> sorted_;      // static entries by shape.min along axis_
    std::vector<Slot> slots_;       // and their bounds, in the same order
    mutable std::vector<int> picked_;  // a query's slots, kept to reuse the memory
    std::vector<int> movedBodies_;     // bodies whose shapes are made again before the next query
    std::vector<int> bodyShapes_;  // entries on bodies (few; tested one by one)
    uint32_t bodyLayers_ = 0;      // the layers of those entries, as bits
    // Of those, the ones each kind of query keeps (solid ones on kinematic bodies; triggers), so
    // a query passes over the rest without reading them. Listed again whenever the entries' flags are.
    std::vector<int> solidBodyShapes_, triggerBodyShapes_;
    // The grid: cell k covers [cellLo_ + k * cellSize_, + cellSize_) along axis_ (the first and
    // last cells reach on to either side); cellStart_[k]..cellStart_[k + 1] index cellSlots_.
    float cellLo_ = 0, cellSize_ = 1;
    int cellCount_ = 0;
    std::vector<int> cellStart_;
    std::vector<Slot> cellSlots_;  // copies, so a cell is read in one pass
    // Per cell, the layers of its solid slots and of its trigger slots, as bits: a query whose
    // mask holds none of them passes the cell by.
    std::vector<uint32_t> cellSolidLayers_, cellTriggerLayers_;
    uint32_t solidLayers_ = 0, triggerLayers_ = 0;  // and of all cells (none without cells)
    // Whether the slots' first cells rise with their places in sorted order (they do unless a
    // bound is NaN): the cells then give the slots a query overlaps in sorted order as they are.
    bool cellsInOrder_ = false;
    int axis_ = 2;
    bool stale_ = true;
    bool structureChanged_ = true;  // colliders or bodies came or went: find each collider's body again
    bool staticsChanged_ = true;    // a static shape may differ from its entry
    std::vector<int> colliderBody_;  // per collider: index into bodies_, -1 static
    bool stepping_ = false;
    int builtFrame_ = -1;
    long long builtStep_ = -1;
    long long steps_ = 0;
    PairMap contacts_;
    PairMap triggers_;
    PairMap contactsNow_, triggersNow_;  // the step's own, kept to reuse the memory
    struct Found {
        int entry;
        RaycastHit hit;
    };
    std::vector<Found> found_;  // RaycastAll's hits, kept to reuse the memory
};

}  // namespace engine::detail
