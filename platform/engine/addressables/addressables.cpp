/*
 * Turns catalogue keys into assets, scene objects and scenes, and counts references so that an
 * asset is dropped with its last holder. A public call makes a shared state through NewState and,
 * except for scene loads that find their entry, posts its work to the main queue, where the work
 * looks up the entry, acquires the asset and fills in the result. Finish or Fail then settles the
 * handle. Release gives back the references that the state recorded. Entries, loaded assets,
 * tracked instances and counters share one static catalogue that has no lock, so calls must stay
 * on the main thread.
 */
#include "platform/engine/addressables/addressables.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rendering/sprite_atlas.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/engine/widget_types.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_registry.h"

namespace engine {
namespace detail {

// Shared by every copy of one handle, so a release or completion made through one copy is seen
// through the others.
struct HandleState {
    std::string key;
    // Also set when the operation fails, so a failed state counts as released while its error
    // stays readable.
    bool released = false;
    bool done = false;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::exception_ptr error;
    std::shared_ptr<Object> result;
    std::vector<std::shared_ptr<Object>> results;
    std::vector<ResourceLocation> locations;
    std::vector<std::string> heldAddresses;  // one reference each, dropped on release
    rt::TaskCompletionSource<void> completion;
    // Run once by Finish and then gone; a release before completion leaves them uncalled.
    std::vector<std::function<void(const AsyncOperationHandle&)>> handlers;
};

}  // namespace detail

namespace {

struct Loaded {
    std::shared_ptr<Object> asset;
    int references = 0;
};

// The loaded assets are keyed by address, not by guid or label, so every way of reaching an entry
// shares one asset and one count.
struct Catalogue {
    bool read = false;
    std::vector<Addressables::Entry> entries;
    std::map<std::string, Loaded> loaded;
    std::map<std::string, int> loadCounts;
    std::map<long long, AsyncOperationHandle> instances;  // scene object id -> its template handle
    // Counts states made by NewState, including the inner ones of tracked instances, until each is
    // released or fails.
    size_t liveHandles = 0;
};

Catalogue& Cat() {
    static Catalogue c;
    return c;
}

void ReadFile() {
    Catalogue& c = Cat();
    if (c.read) return;
    // Set before the file is opened, so a missing or broken file is tried once and not on each
    // lookup.
    c.read = true;
    const std::string file = Resources::Root() + "/Addressables/Catalogue.json";
    std::ifstream in(file);
    if (!in) return;
    try {
        nlohmann::json data = nlohmann::json::parse(in);
        // Entries are added one at a time: if the third of five has no address, the first two stay
        // usable, the error is logged and the rest are not read.
        for (auto& e : data.at("entries")) {
            Addressables::Entry entry;
            entry.address = e.at("address").get<std::string>();
            entry.kind = e.value("kind", "Object");
            entry.path = e.value("path", "");
            entry.guid = e.value("guid", "");
            entry.length = e.value("length", 0.0f);
            if (e.contains("labels")) entry.labels = e["labels"].get<std::vector<std::string>>();
            if (e.contains("sprites")) entry.sprites = e["sprites"].get<std::vector<std::string>>();
            c.entries.push_back(std::move(entry));
        }
    } catch (const std::exception& ex) {
        Debug::LogError(file + ": " + ex.what());
    }
}

// The pointer leads into the entries vector, so Register or ResetForTests can invalidate it. Work
// that runs in a later pass therefore keeps the address and looks the entry up again. With
// duplicate addresses in the file the first one wins.
const Addressables::Entry* FindAddress(const std::string& address) {
    ReadFile();
    for (auto& e : Cat().entries)
        if (e.address == address) return &e;
    return nullptr;
}

// Matches come in catalogue order, and an entry appears once even when the key is both its address
// and one of its labels.
std::vector<const Addressables::Entry*> FindKey(const std::string& key) {
    ReadFile();
    std::vector<const Addressables::Entry*> out;
    for (auto& e : Cat().entries)
        if (e.address == key || std::find(e.labels.begin(), e.labels.end(), key) != e.labels.end()) out.push_back(&e);
    return out;
}

// An entry that has a guid is matched by the guid alone: with guid "g1" and address "Icon", the
// reference "g1" finds it and "Icon" does not. The address serves only entries without a guid.
const Addressables::Entry* FindReference(const AssetReference& r) {
    ReadFile();
    for (auto& e : Cat().entries)
        if ((!e.guid.empty() && e.guid == r.AssetGUID) || (e.guid.empty() && e.address == r.AssetGUID)) return &e;
    return nullptr;
}

// A factory takes precedence over the kind. A kind that no branch handles, "Scene" included, gives
// a plain Object. Nothing is cached here; Acquire does that.
std::shared_ptr<Object> Build(const Addressables::Entry& e) {
    std::shared_ptr<Object> asset;
    if (e.factory) {
        asset = e.factory();
    } else if (e.kind == "Template") {
        asset = Resources::LoadPrefab(e.path.empty() ? e.address : e.path);
    } else if (e.kind == "AudioClip") {
        asset = AudioClip::Create(e.address, e.length);
    } else if (e.kind == "Sprite") {
        asset = Sprite::Create(e.address);
    } else if (e.kind == "SpriteAtlas") {
        auto atlas = std::make_shared<SpriteAtlas>();
        for (auto& s : e.sprites) atlas->sprites.push_back(Sprite::Create(s));
        asset = atlas;
    } else {
        asset = std::make_shared<Object>();
    }
    // Keeps a name the asset already has, and otherwise names it after its address.
    if (asset && asset->name().empty()) asset->set_name(e.address);
    return asset;
}

// One more reference on the address's asset, building it on first use.
std::shared_ptr<Object> Acquire(const Addressables::Entry& e) {
    // Inserts an empty slot for a new address, which is why a failed build has to erase it below.
    // A std::map reference stays valid while other addresses are inserted.
    Loaded& l = Cat().loaded[e.address];
    if (!l.asset) {
        l.asset = Build(e);
        // Counts builds, not requests, and counts a build that returned null too.
        Cat().loadCounts[e.address]++;
    }
    if (!l.asset) {
        Cat().loaded.erase(e.address);
        return nullptr;
    }
    l.references++;
    return l.asset;
}

// Two loads followed by two releases take the count through 1, 2, 1, 0, and at 0 the slot is
// erased. The next Acquire then builds a new asset and raises the load count to 2. An address that
// is not loaded is ignored.
void Drop(const std::string& address) {
    auto it = Cat().loaded.find(address);
    if (it == Cat().loaded.end()) return;
    if (--it->second.references <= 0) Cat().loaded.erase(it);
}

// Each state made here must leave the live count once, through Release or through Fail.
std::shared_ptr<detail::HandleState> NewState(const std::string& key) {
    auto s = std::make_shared<detail::HandleState>();
    s->key = key;
    Cat().liveHandles++;
    return s;
}

// Settles the state for both outcomes. Work that set no status succeeded, so only failures need to
// be marked.
void Finish(const std::shared_ptr<detail::HandleState>& s) {
    // Set before the handlers run, so a handler that registers another one has it called at once
    // instead of adding it to a list that has already been taken.
    s->done = true;
    if (s->status == AsyncOperationStatus::None) s->status = AsyncOperationStatus::Succeeded;
    AsyncOperationHandle h(s);
    auto handlers = std::move(s->handlers);
    for (auto& fn : handlers) {
        try {
            fn(h);
        } catch (...) {
            // One throwing handler must not keep the others, or the awaiters below, from being
            // told.
            Debug::LogException(std::current_exception());
        }
    }
    // Awaiters are released after all the handlers have run. The task completes for a failure as
    // well, so a caller has to read the status.
    s->completion.TrySetResult();
}

// Settles a state as failed. Release returns early for failed states, so the live count is lowered
// here and nowhere else.
void Fail(const std::shared_ptr<detail::HandleState>& s, const std::string& message) {
    Debug::LogError(message);
    s->status = AsyncOperationStatus::Failed;
    s->error = std::make_exception_ptr(std::runtime_error(message));
    // A failed operation holds nothing and needs no release.
    s->released = true;
    // The counter is unsigned and ResetForTests zeroes it while handles may still be out, so it
    // must not go below zero.
    if (Cat().liveHandles > 0) Cat().liveHandles--;
    Finish(s);
}

std::string UnknownKey(const std::string& key) { return "InvalidKeyException: no catalogue entry for the key '" + key + "'"; }

// Runs `work` in the next main-queue pass and completes the handle after it.
AsyncOperationHandle Later(std::shared_ptr<detail::HandleState> s, std::function<void(detail::HandleState&)> work) {
    rt::MainQueue().Post([s, work = std::move(work)] {
        // Released before its turn: the work is skipped, so nothing is acquired that no one would
        // give back. Release has already completed the awaiters.
        if (s->released) return;
        try {
            work(*s);
        } catch (const std::exception& ex) {
            Fail(s, ex.what());
            return;
        }
        if (s->status == AsyncOperationStatus::Failed) {
            Fail(s, s->error ? ExceptionText(s->error) : UnknownKey(s->key));
            return;
        }
        Finish(s);
    });
    return AsyncOperationHandle(s);
}

// Only records the failure for use inside work. Later sees the status and passes the message on to
// Fail, so calling Fail from the work itself would settle the state twice.
void MarkFailed(detail::HandleState& s, const std::string& message) {
    s.status = AsyncOperationStatus::Failed;
    s.error = std::make_exception_ptr(std::runtime_error(message));
}

// Common path of the four InstantiateAsync overloads. A null entry gives an empty address, which
// makes the operation fail later with the caller's key in the message instead of failing inside
// the call.
AsyncOperationHandle Instantiate(const Addressables::Entry* entry, const std::string& key, bool usePose,
                                 Vector3 position, Quaternion rotation, Transform* parent, bool worldSpace,
                                 bool track) {
    // The object is made in a later pass, so the parent is kept as a Ref and asked for again
    // there. If it then gives null, the instance is made without a parent.
    Ref<Transform> parentRef(parent);
    const bool hadParent = parent != nullptr;
    std::string address = entry ? entry->address : std::string();
    return Later(NewState(key), [=](detail::HandleState& s) {
        if (address.empty()) return MarkFailed(s, UnknownKey(key));
        const Addressables::Entry* e = FindAddress(address);
        auto asset = e ? Acquire(*e) : nullptr;
        auto prefab = std::dynamic_pointer_cast<Prefab>(asset);
        if (!prefab) {
            // The asset exists but is not a template, so the reference just taken is given back
            // before failing.
            if (asset) Drop(address);
            return MarkFailed(s, "InvalidOperationException: '" + address + "' could not be loaded as an object template");
        }
        Transform* p = hadParent ? parentRef.Get() : nullptr;
        GameObject* go = prefab->Instantiate(p);
        if (!go) {
            Drop(address);
            return MarkFailed(s, "InvalidOperationException: '" + address + "' could not be instantiated");
        }
        if (usePose) {
            go->transform()->set_position(position);
            go->transform()->set_rotation(rotation);
        } else if (worldSpace && p) {
            // The template's pose read as world values.
            Vector3 local = go->transform()->localPosition();
            // With a template at (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0), the
            // instance would stand at world x 11; this puts it at world x 1.
            go->transform()->set_position(local);
        }
        s.result = go->shared_from_this();
        if (!track) {
            // An untracked instance has its template reference on the caller's handle, so
            // releasing that handle drops the template but does not destroy the object.
            s.heldAddresses.push_back(address);
            return;
        }
        // The instance carries its own reference on the template, dropped by ReleaseInstance.
        auto inner = NewState(address);
        // Marked done by hand, as no one waits on this state. The caller's own handle stays
        // separate: a tracked instantiation counts as two live handles, one ended by
        // ReleaseInstance and the other by Release.
        inner->done = true;
        inner->status = AsyncOperationStatus::Succeeded;
        inner->heldAddresses.push_back(address);
        Cat().instances[go->GetInstanceID()] = AsyncOperationHandle(inner);
    });
}

}  // namespace

// A failed handle stays valid although it is marked released, so that its error can still be
// reached.
bool AsyncOperationHandle::IsValid() const {
    return state_ && (!state_->released || state_->status == AsyncOperationStatus::Failed);
}
bool AsyncOperationHandle::IsDone() const { return state_ && state_->done; }
AsyncOperationStatus AsyncOperationHandle::Status() const {
    return state_ ? state_->status : AsyncOperationStatus::None;
}
std::exception_ptr AsyncOperationHandle::OperationException() const { return state_ ? state_->error : nullptr; }
// The extra released check gives null for a failed handle, which IsValid alone would let through.
std::shared_ptr<Object> AsyncOperationHandle::Result() const { return IsValid() && !state_->released ? state_->result : nullptr; }
std::vector<std::shared_ptr<Object>> AsyncOperationHandle::Results() const {
    return IsValid() ? state_->results : std::vector<std::shared_ptr<Object>>{};
}
std::vector<ResourceLocation> AsyncOperationHandle::Locations() const {
    return IsValid() ? state_->locations : std::vector<ResourceLocation>{};
}
rt::Task<void> AsyncOperationHandle::Task() const {
    if (!state_) return rt::CompletedTask();
    return state_->completion.GetTask();
}
// On a finished operation the handler runs inside this call; otherwise it runs when Finish does.
void AsyncOperationHandle::OnCompleted(std::function<void(const AsyncOperationHandle&)> handler) const {
    if (!state_ || !handler) return;
    if (state_->done) {
        handler(*this);
        return;
    }
    state_->handlers.push_back(std::move(handler));
}
const std::string& AsyncOperationHandle::Key() const {
    static const std::string empty;
    return state_ ? state_->key : empty;
}

// A failed handle is still valid, so after a failure ReleaseAsset has to be called before the
// reference can load again.
AsyncOperationHandle AssetReference::LoadAssetAsync() {
    if (handle_.IsValid()) {
        Debug::LogError("Attempting to load AssetReference that has already been loaded. Handle is exposed through "
                        "getter OperationHandle " + ToString());
        return handle_;
    }
    const Addressables::Entry* e = FindReference(*this);
    if (!e) {
        auto s = NewState(AssetGUID);
        // The guid is copied into the work because the reference may be gone by the time it runs.
        handle_ = Later(s, [key = AssetGUID](detail::HandleState& st) { MarkFailed(st, UnknownKey(key)); });
        return handle_;
    }
    handle_ = Addressables::LoadAssetAsync(e->address);
    return handle_;
}

void AssetReference::ReleaseAsset() {
    if (!handle_.IsValid()) return;
    Addressables::Release(handle_);
    // Release does nothing to a failed handle, so clearing it here is what makes the reference
    // loadable again in that case.
    handle_ = {};
}

std::shared_ptr<Object> AssetReference::Asset() const { return handle_.IsDone() ? handle_.Result() : nullptr; }

// Replaces an entry with the same address. The file is read first, since reading it later would
// append its entries beside this one. An asset already loaded from the old entry stays in use
// until its last reference is dropped.
void Addressables::Register(Entry entry) {
    ReadFile();
    auto& v = Cat().entries;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.address == entry.address; }), v.end());
    v.push_back(std::move(entry));
}

void Addressables::ResetForTests() {
    Cat().read = false;
    Cat().entries.clear();
    Cat().loaded.clear();
    Cat().loadCounts.clear();
    Cat().instances.clear();
    Cat().liveHandles = 0;
}

bool Addressables::HasAddress(const std::string& address) { return FindAddress(address) != nullptr; }

// The address is looked up when the work runs, so an entry registered after this call but before
// that pass is still found.
AsyncOperationHandle Addressables::LoadAssetAsync(const std::string& address) {
    return Later(NewState(address), [address](detail::HandleState& s) {
        const Entry* e = FindAddress(address);
        if (!e) return MarkFailed(s, UnknownKey(address));
        s.result = Acquire(*e);
        if (!s.result) return MarkFailed(s, "InvalidOperationException: the asset at '" + address + "' could not be built");
        // Recorded only after a successful Acquire, so Release drops exactly what was taken.
        s.heldAddresses.push_back(address);
    });
}

// Collects the addresses first and acquires after that, so a failed merge holds no references. If
// key "x" finds A and B and key "y" finds B and C, UseFirst gives A, B; Union gives A, B, C;
// Intersection gives B.
AsyncOperationHandle Addressables::LoadAssetsAsync(const std::vector<std::string>& keys, MergeMode mode) {
    std::string joined;
    for (auto& k : keys) joined += (joined.empty() ? "" : ",") + k;
    return Later(NewState(joined), [keys, mode](detail::HandleState& s) {
        std::vector<std::string> addresses;
        bool first = true;
        for (auto& key : keys) {
            std::vector<std::string> found;
            for (auto* e : FindKey(key)) found.push_back(e->address);
            if (found.empty()) {
                // Union passes over a key that finds nothing; in the other modes such a key fails
                // the whole load.
                if (mode == MergeMode::Union) continue;
                return MarkFailed(s, UnknownKey(key));
            }
            if (mode == MergeMode::Intersection && !first) {
                std::vector<std::string> keep;
                for (auto& a : addresses)
                    if (std::find(found.begin(), found.end(), a) != found.end()) keep.push_back(a);
                addresses = keep;
            } else if (mode != MergeMode::UseFirst || first) {
                for (auto& a : found)
                    if (std::find(addresses.begin(), addresses.end(), a) == addresses.end()) addresses.push_back(a);
            }
            first = false;
        }
        // Reached with no keys, with a union in which no key was found, or with an intersection
        // that has nothing in common.
        if (addresses.empty()) return MarkFailed(s, UnknownKey(s.key));
        for (auto& a : addresses) {
            // An asset that cannot be built is left out of the results and the load still
            // succeeds, so there can be fewer results than addresses.
            if (auto asset = Acquire(*FindAddress(a))) {
                s.results.push_back(asset);
                s.heldAddresses.push_back(a);
            }
        }
    });
}

// The reference is resolved during the call, so the work needs only copied strings. A reference
// without an entry succeeds with an empty list.
AsyncOperationHandle Addressables::LoadResourceLocationsAsync(const AssetReference& reference) {
    const Entry* e = FindReference(reference);
    std::string address = e ? e->address : std::string();
    std::string kind = e ? e->kind : std::string();
    return Later(NewState(reference.AssetGUID), [address, kind](detail::HandleState& s) {
        if (!address.empty()) s.locations.push_back({address, kind});
    });
}

// An unknown key is not a failure here: the list is empty, which lets a caller test whether a key
// exists. No asset is acquired, but the handle still has to be released.
AsyncOperationHandle Addressables::LoadResourceLocationsAsync(const std::string& key) {
    return Later(NewState(key), [key](detail::HandleState& s) {
        for (auto* e : FindKey(key)) s.locations.push_back({e->address, e->kind});
    });
}

AsyncOperationHandle Addressables::InstantiateAsync(const std::string& address, Transform* parent,
                                                    bool instantiateInWorldSpace, bool trackHandle) {
    return Instantiate(FindAddress(address), address, false, {}, Quaternion::identity(), parent,
                       instantiateInWorldSpace, trackHandle);
}

AsyncOperationHandle Addressables::InstantiateAsync(const std::string& address, Vector3 position, Quaternion rotation,
                                                    Transform* parent, bool trackHandle) {
    return Instantiate(FindAddress(address), address, true, position, rotation, parent, false, trackHandle);
}

AsyncOperationHandle Addressables::InstantiateAsync(const AssetReference& reference, Transform* parent,
                                                    bool instantiateInWorldSpace, bool trackHandle) {
    return Instantiate(FindReference(reference), reference.AssetGUID, false, {}, Quaternion::identity(), parent,
                       instantiateInWorldSpace, trackHandle);
}

AsyncOperationHandle Addressables::InstantiateAsync(const AssetReference& reference, Vector3 position,
                                                    Quaternion rotation, Transform* parent, bool trackHandle) {
    return Instantiate(FindReference(reference), reference.AssetGUID, true, position, rotation, parent, false,
                       trackHandle);
}

std::shared_ptr<AsyncOperation> SceneInstance::ActivateAsync() {
    auto op = std::make_shared<AsyncOperation>();
    rt::MainQueue().Post([op] { op->Complete(); });
    return op;
}

// Does not go through Later, because the scene manager's operation decides when the load ends. An
// address whose entry is not a scene fails like an unknown one.
AsyncOperationHandle Addressables::LoadSceneAsync(const std::string& address, LoadSceneMode mode, bool /*activateOnLoad*/,
                                                  int priority) {
    auto s = NewState(address);
    const Entry* e = FindAddress(address);
    if (!e || e->kind != "Scene") {
        rt::MainQueue().Post([s, address] { Fail(s, UnknownKey(address)); });
        return AsyncOperationHandle(s);
    }
    auto op = SceneManager::LoadSceneFileAsync(address, e->path, mode);
    op->setPriority(priority);
    op->OnCompleted([s, address] {
        // The handle was released during the load, so its awaiters are already completed and there
        // is no one to give a result to.
        if (s->released) return;
        auto instance = std::make_shared<SceneInstance>();
        instance->set_name(address);
        // Works because the load above was given the address as the scene's name.
        instance->scene = SceneManager::GetSceneByName(address);
        s->result = instance;
        Finish(s);
    });
    return AsyncOperationHandle(s);
}

// Ends the holder's claim once. Empty and failed handles are ignored, and a second release logs an
// error without dropping anything again, so other holders' counts stay right.
void Addressables::Release(const AsyncOperationHandle& handle) {
    auto& s = handle.state_;
    if (!s) return;
    if (s->status == AsyncOperationStatus::Failed) return;
    if (s->released) {
        Debug::LogError("Attempting to release an operation handle that is no longer valid: " + s->key);
        return;
    }
    s->released = true;
    for (auto& a : s->heldAddresses) Drop(a);
    s->heldAddresses.clear();
    s->result = nullptr;
    s->results.clear();
    if (Cat().liveHandles > 0) Cat().liveHandles--;
    // A handle released before it finished still ends for its awaiters.
    if (!s->done) {
        s->done = true;
        // Only the awaiters are completed; handlers added through OnCompleted are not called.
        s->completion.TrySetResult();
    }
}

// The tracking slot and its template reference stay until this is called, even if the object was
// destroyed in another way.
bool Addressables::ReleaseInstance(GameObject* instance) {
    if (!instance) return false;
    auto it = Cat().instances.find(instance->GetInstanceID());
    if (it == Cat().instances.end()) return false;
    // A copy, because erasing the slot destroys the stored handle while Release still needs its
    // state.
    AsyncOperationHandle h = it->second;
    Cat().instances.erase(it);
    Release(h);
    // An object that is already destroyed still gets its template released above, and only the
    // second destruction is skipped.
    if (instance->IsAlive()) Object::Destroy(instance);
    return true;
}

int Addressables::ReferenceCount(const std::string& address) {
    auto it = Cat().loaded.find(address);
    return it == Cat().loaded.end() ? 0 : it->second.references;
}
// Never lowered by a release, so a value above 1 shows that the asset was dropped and built again.
int Addressables::LoadCount(const std::string& address) {
    auto it = Cat().loadCounts.find(address);
    return it == Cat().loadCounts.end() ? 0 : it->second;
}
size_t Addressables::LiveHandleCount() { return Cat().liveHandles; }
size_t Addressables::TrackedInstanceCount() { return Cat().instances.size(); }

void RegisterAddressablesTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    // The reference's own handle is not registered, so only its two strings are described to the
    // registry.
    RT_RECORD(m, engine::AssetReference, "Engine.AssetReference") RT_FIELD(AssetGUID) RT_FIELD(SubObjectName) RT_END();
    RT_CLASS(m, engine::SpriteAtlas, "Engine.SpriteAtlas") RT_BASE(engine::Object) RT_END();
}

}  // namespace engine
