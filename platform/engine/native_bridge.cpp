#include "platform/engine/native_bridge.h"

#include <deque>

namespace engine {
namespace {

struct BridgeState {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<NativeClass>> classes;
    std::shared_ptr<NativeObject> activity;
    std::deque<NativeCall> calls;  // the latest NativeBridge::kCallWindow
};

BridgeState& State() {
    static BridgeState s;
    return s;
}

// The caller must hold s.mutex, since neither the class map nor the maps inside a class have
// another guard.
std::shared_ptr<NativeClass> FindClass(BridgeState& s, const std::string& name) {
    auto it = s.classes.find(name);
    if (it == s.classes.end()) throw NativeBridgeError("Native class not found: " + name);
    return it->second;
}

void Record(BridgeState& s, const std::string& cls, const std::string& method, const NativeArgs& args) {
    // Drops the oldest entry before adding, so the size never passes the window: with 512 entries
    // held, call 513 pushes out call 1. Object arguments are shared pointers, so the record keeps
    // them alive until their entry leaves.
    if (s.calls.size() == NativeBridge::kCallWindow) s.calls.pop_front();
    s.calls.push_back(NativeCall{cls, method, args});
}

std::shared_ptr<NativeObject> DefaultActivity() {
    auto intent = std::make_shared<NativeObject>("android.content.Intent");
    auto context = std::make_shared<NativeObject>("android.content.Context");
    auto activity = std::make_shared<NativeObject>("android.app.Activity");
    activity->SetMethod("getIntent", [intent](NativeObject*, const NativeArgs&) -> NativeValue { return intent; });
    activity->SetMethod("getApplicationContext", [context](NativeObject*, const NativeArgs&) -> NativeValue { return context; });
    return activity;
}

}  // namespace

const char* NativeTypeName(const NativeValue& v) {
    // Indexed by the variant's alternative, so the order must follow NativeValue: an int64 has
    // index 3 and reads "long". A new alternative needs its name at the same position.
    static const char* names[] = {"null", "boolean", "int", "long", "float", "double", "String", "String[]", "Object", "Proxy"};
    return names[v.index()];
}

NativeValue NativeObject::Call(const std::string& method, const NativeArgs& args) {
    return NativeBridge::CallInstance(*this, method, args);
}

NativeValue NativeObject::Get(const std::string& field) const {
    std::lock_guard lock(mutex_);
    auto it = fields_.find(field);
    if (it == fields_.end()) throw NativeBridgeError("Native field not found: " + className_ + "." + field);
    return it->second;
}

void NativeObject::Set(const std::string& field, NativeValue value) {
    std::lock_guard lock(mutex_);
    fields_[field] = std::move(value);
}

void NativeObject::SetMethod(const std::string& name, NativeMethod method) {
    std::lock_guard lock(mutex_);
    methods_[name] = std::move(method);
}

NativeProxy& NativeProxy::On(const std::string& method, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[method] = std::move(handler);
    return *this;
}

NativeValue NativeProxy::Invoke(const std::string& method, const NativeArgs& args) {
    Handler h;
    {
        std::lock_guard lock(mutex_);
        auto it = handlers_.find(method);
        if (it == handlers_.end())
            throw NativeBridgeError("Native proxy " + interfaceName_ + " has no handler for " + method);
        // Copied so that the handler runs unlocked and may call On or Invoke on this same proxy;
        // std::mutex is not recursive.
        h = it->second;
    }
    return h(args);
}

void NativeBridge::RegisterClass(NativeClass cls) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Taken before cls is moved from below, which would leave its name unspecified.
    auto name = cls.name;
    s.classes[name] = std::make_shared<NativeClass>(std::move(cls));
}

void NativeBridge::UnregisterClass(const std::string& name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.classes.erase(name);
}

bool NativeBridge::HasClass(const std::string& name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.classes.count(name) > 0;
}

NativeValue NativeBridge::CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) {
    auto& s = State();
    NativeMethod fn;
    {
        std::lock_guard lock(s.mutex);
        auto cls = FindClass(s, className);
        auto it = cls->staticMethods.find(method);
        if (it == cls->staticMethods.end()) throw NativeBridgeError("Native method not found: " + className + "." + method);
        fn = it->second;
        Record(s, className, method, args);
    }
    return fn(nullptr, args);
}

NativeValue NativeBridge::GetStatic(const std::string& className, const std::string& field) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto cls = FindClass(s, className);
    auto it = cls->staticFields.find(field);
    if (it == cls->staticFields.end()) throw NativeBridgeError("Native field not found: " + className + "." + field);
    return it->second;
}

void NativeBridge::SetStatic(const std::string& className, const std::string& field, NativeValue value) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Adds the field if the class lacks it; only an unregistered class throws.
    FindClass(s, className)->staticFields[field] = std::move(value);
}

std::shared_ptr<NativeObject> NativeBridge::New(const std::string& className, const NativeArgs& args) {
    auto& s = State();
    std::function<void(NativeObject&, const NativeArgs&)> ctor;
    {
        std::lock_guard lock(s.mutex);
        ctor = FindClass(s, className)->constructor;
        Record(s, className, "<init>", args);
    }
    auto obj = std::make_shared<NativeObject>(className);
    // The object is already held by a shared_ptr here, so the constructor can use
    // shared_from_this. A class without a constructor gives an object with no fields.
    if (ctor) ctor(*obj, args);
    return obj;
}

NativeValue NativeBridge::CallInstance(NativeObject& self, const std::string& method, const NativeArgs& args) {
    NativeMethod fn;
    {
        std::lock_guard lock(self.mutex_);
        auto own = self.methods_.find(method);
        if (own != self.methods_.end()) fn = own->second;
    }
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        // An object's own method wins and needs no registered class, which is how the default
        // activity answers getIntent with nothing registered as android.app.Activity.
        if (!fn) {
            auto it = s.classes.find(self.className());
            if (it != s.classes.end()) {
                auto m = it->second->instanceMethods.find(method);
                if (m != it->second->instanceMethods.end()) fn = m->second;
            }
        }
        if (!fn) throw NativeBridgeError("Native method not found: " + self.className() + "." + method);
        Record(s, self.className(), method, args);
    }
    return fn(&self, args);
}

std::shared_ptr<NativeObject> NativeBridge::CurrentActivity() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Built on demand, so after Reset or a null SetCurrentActivity the next call gives a new
    // default activity.
    if (!s.activity) s.activity = DefaultActivity();
    return s.activity;
}

void NativeBridge::SetCurrentActivity(std::shared_ptr<NativeObject> activity) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.activity = std::move(activity);
}

void NativeBridge::RunOnUiThread(const std::function<void()>& work) { work(); }

std::vector<NativeCall> NativeBridge::Calls() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.calls.begin(), s.calls.end()};
}

void NativeBridge::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.classes.clear();
    s.activity.reset();
    s.calls.clear();
}

}  // namespace engine
