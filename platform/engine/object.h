#pragma once
// engine::Object: the root of everything the engine owns and can destroy (scene objects,
// components, settings objects).
//
// Ownership model:
//  - Every engine object lives in a std::shared_ptr. The world owns its scene objects
//    (GameObject), a scene object owns its components, the resources cache owns loaded settings
//    objects. Other code holds raw pointers within a frame, and engine::Ref<T> (a weak handle that
//    reads null once the object is destroyed or freed) across frames.
//  - Destroy is deferred to the end of the frame and idempotent; DestroyImmediate acts at once.
//    After destruction IsAlive() is false. The memory of a destroyed scene object or component is
//    released at the end of the frame (the deferred-destroy phase), never while callbacks of the
//    frame run, so a raw pointer taken during a frame stays readable (as "not alive") until the
//    frame ends.
// Main thread only.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace engine {

enum class HideFlags : int {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

class World;
class GameObject;
class Transform;

class Object : public rt::Object, public std::enable_shared_from_this<Object> {
public:
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A component's name is its scene object's name.
    virtual std::string name() const { return name_; }
    virtual void set_name(const std::string& n) { name_ = n; }
    HideFlags hideFlags() const { return hideFlags_; }
    void set_hideFlags(HideFlags f) { hideFlags_ = f; }
    // Unique for the process, never reused.
    long long GetInstanceID() const { return id_; }

    bool IsAlive() const { return !destroyed_; }
    // False for null and for destroyed objects.
    static bool IsAlive(const Object* o) { return o != nullptr && !o->destroyed_; }

    // Deferred destroy at the end of the frame (or of the first frame at least `delaySeconds` of
    // game time later). Destroying a scene object destroys its components and children.
    static void Destroy(Object* o, float delaySeconds = 0);
    static void DestroyImmediate(Object* o);
    // Keeps the object's root scene object alive across scene loads.
    static void DontDestroyOnLoad(Object* o);

protected:
    friend class World;
    friend class GameObject;
    void MarkDestroyed() {
        destroyed_ = true;
        destroyedCount_.fetch_add(1, std::memory_order_relaxed);
    }
    // How many objects were destroyed so far: lists of objects need a sweep only when it moved.
    static unsigned long long DestroyedCount() { return destroyedCount_.load(std::memory_order_relaxed); }
    bool pendingDestroy_ = false;  // Destroy was asked; acts at the end of the frame
    bool dying_ = false;           // its destruction is running

private:
    std::string name_;
    HideFlags hideFlags_ = HideFlags::None;
    long long id_;
    bool destroyed_ = false;
    inline static std::atomic<unsigned long long> destroyedCount_{0};
};

// Weak handle to an engine object: Get() gives the object while it is alive, null afterwards.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : raw_(p) {  // NOLINT: implicit on purpose, as a pointer would be
        if (p) weak_ = static_cast<const Object*>(p)->weak_from_this();
    }
    T* Get() const {
        auto s = weak_.lock();
        return s && s->IsAlive() ? raw_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    std::weak_ptr<const Object> weak_;
    T* raw_ = nullptr;
};

}  // namespace engine

namespace engine {
// Registers the engine's types (objects, components, settings objects, math values) with the
// type registry under the module "Engine"; idempotent. The app calls it at start, tests freely.
void RegisterEngineTypes();
}  // namespace engine
