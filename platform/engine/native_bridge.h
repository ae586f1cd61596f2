#pragma once
// The bridge to native platform classes. There is no Java runtime here: stand-in classes are
// registered under their Java class names ("com.example.Thing") with static methods, static fields
// and instance methods, and the program calls them by name as it would on the device. Native code
// calls back through proxies that implement an interface by name.
//
// Asking for a class, method or field that is not registered throws NativeBridgeError naming it.
// Thread-safe: registration and calls may happen on any thread; a call runs on the caller's thread
// outside the bridge's lock, so a stand-in may call the bridge again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class NativeObject;
class NativeProxy;

using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                 std::vector<std::string>, std::shared_ptr<NativeObject>, std::shared_ptr<NativeProxy>>;
using NativeArgs = std::vector<NativeValue>;

class NativeBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value as T. Integers widen (int32 to int64) and floats widen (float to double); anything else
// that is not a T throws NativeBridgeError. T = void ignores the value.
template <class T>
T NativeCast(const NativeValue& v);

// Called with the object (null for a static method) and the arguments.
using NativeMethod = std::function<NativeValue(NativeObject* self, const NativeArgs& args)>;

struct NativeClass {
    std::string name;  // the Java class name
    std::map<std::string, NativeMethod> staticMethods;
    std::map<std::string, NativeValue> staticFields;
    std::map<std::string, NativeMethod> instanceMethods;
    // Runs for New(name, args); may set fields on the new object.
    std::function<void(NativeObject& self, const NativeArgs& args)> constructor;
};

// An instance of a stand-in class: the class's instance methods, methods of its own, and fields.
class NativeObject : public std::enable_shared_from_this<NativeObject> {
public:
    explicit NativeObject(std::string className) : className_(std::move(className)) {}
    const std::string& className() const { return className_; }

    NativeValue Call(const std::string& method, const NativeArgs& args = {});
    template <class R, class... A>
    R Call(const std::string& method, A&&... args) {
        return NativeCast<R>(Call(method, NativeArgs{NativeValue(std::forward<A>(args))...}));
    }
    NativeValue Get(const std::string& field) const;  // throws for an unknown field
    void Set(const std::string& field, NativeValue value);
    void SetMethod(const std::string& name, NativeMethod method);  // a method of this object only

private:
    friend class NativeBridge;
    std::string className_;
    mutable std::mutex mutex_;
    std::map<std::string, NativeValue> fields_;
    std::map<std::string, NativeMethod> methods_;
};

// A callback object handed to native code, implementing the interface `interfaceName`.
class NativeProxy {
public:
    using Handler = std::function<NativeValue(const NativeArgs& args)>;
    explicit NativeProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    const std::string& interfaceName() const { return interfaceName_; }

    NativeProxy& On(const std::string& method, Handler handler);
    // Throws NativeBridgeError when the proxy has no handler for the method.
    NativeValue Invoke(const std::string& method, const NativeArgs& args = {});

private:
    std::string interfaceName_;
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
};

struct NativeCall {
    std::string className;
    std::string method;
    NativeArgs args;
};

class NativeBridge {
public:
    static void RegisterClass(NativeClass cls);  // replaces a class of the same name
    static void UnregisterClass(const std::string& name);
    static bool HasClass(const std::string& name);

    static NativeValue CallStatic(const std::string& className, const std::string& method, const NativeArgs& args = {});
    template <class R, class... A>
    static R CallStatic(const std::string& className, const std::string& method, A&&... args) {
        return NativeCast<R>(CallStatic(className, method, NativeArgs{NativeValue(std::forward<A>(args))...}));
    }
    static NativeValue GetStatic(const std::string& className, const std::string& field);
    template <class R>
    static R GetStatic(const std::string& className, const std::string& field) {
        return NativeCast<R>(GetStatic(className, field));
    }
    static void SetStatic(const std::string& className, const std::string& field, NativeValue value);
    static std::shared_ptr<NativeObject> New(const std::string& className, const NativeArgs& args = {});
    static NativeValue CallInstance(NativeObject& self, const std::string& method, const NativeArgs& args);

    // The running activity. By default an "android.app.Activity" whose "getIntent" and
    // "getApplicationContext" answer an "android.content.Intent" and an "android.content.Context".
    static std::shared_ptr<NativeObject> CurrentActivity();
    static void SetCurrentActivity(std::shared_ptr<NativeObject> activity);
    // Work for the platform's UI thread; the stand-in runs it at once on the calling thread.
    static void RunOnUiThread(const std::function<void()>& work);

    // The latest static, constructor and instance calls made through the bridge (at most
    // kCallWindow, so that a long run holds bounded memory), in order.
    static constexpr std::size_t kCallWindow = 512;
    static std::vector<NativeCall> Calls();
    // Forgets every class, the activity and the call record. For tests.
    static void Reset();
};

// ---- NativeCast ----

const char* NativeTypeName(const NativeValue& v);

template <class T>
T NativeCast(const NativeValue& v) {
    if constexpr (std::is_void_v<T>) {
        return;
    } else {
        if (auto* p = std::get_if<T>(&v)) return *p;
        if constexpr (std::is_same_v<T, std::int64_t>) {
            if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
        }
        if constexpr (std::is_same_v<T, double>) {
            if (auto* f = std::get_if<float>(&v)) return *f;
        }
        throw NativeBridgeError(std::string("Native value of type ") + NativeTypeName(v) + " cannot be read as the type asked for");
    }
}

}  // namespace engine
