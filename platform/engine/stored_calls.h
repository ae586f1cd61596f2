#pragma once
// engine::StoredCalls: the calls a widget's event makes that scene or template data wires up,
// each naming a target object, a method of one of its components (reached through the type
// registry) and what the method gets. In a file they are a component field holding a list:
//
//   "onClick": [ { "target": "GameController", "component": "Quorim.GameController",
//                  "method": "LaunchGame" },
//                { "target": "Canvas/Menu", "method": "SkipDay", "argument": true } ]
//
//   target     a path of object names, as references write it ("" for a template's root)
//   component  optional: the full type name of the component; without it, the one component of
//              the target that has the method
//   method     a public instance method with at most one parameter
//   argument   optional: a boolean, integer, number or text the method gets each time; without
//              it a one-parameter method gets the event's own value (a toggle's new state)
//
// The builder (prefab.cpp) binds the list once the file's tree exists; a binding that cannot be
// made (no object at the path, no such component or method, a parameter of another kind) fails
// the load as "<file>: field \"<object>/<Component>.<field>[i].<key>\": <what>". A call whose
// target has been destroyed is skipped. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/runtime/value.h"

namespace rt {
class MethodInfo;
class TypeInfo;
}  // namespace rt

namespace engine {

class GameObject;

class StoredCalls {
public:
    // `eventParameters`: the types of the values the owning event passes (none for a click).
    explicit StoredCalls(std::vector<const rt::TypeInfo*> eventParameters = {})
        : eventParameters_(std::move(eventParameters)) {}

    // One call as the data gives it, less its target's path; the argument is null when absent,
    // else a boolean, a 64-bit integer, a double or a text.
    struct Binding {
        std::string component;
        std::string method;
        rt::Value argument;
    };
    // A binding that cannot be made: the key of the call at fault and why.
    struct Fault {
        std::string key;
        std::string what;
    };

    // Binds `binding` on `target` (the object its path names) and appends it; the fault, if any,
    // leaves the list as it was.
    std::optional<Fault> Add(const Binding& binding, GameObject& target);
    void Clear() { calls_.clear(); }
    size_t size() const { return calls_.size(); }
    // The bound method of call i, as "Type.Method" (for tests and logs).
    std::string Describe(size_t i) const;

    // Runs the calls in order with the event's values (as many as the event's parameters).
    void Invoke(const std::vector<rt::Value>& eventValues = {}) const;

    // For copies of a live tree: points each target at its copy when `map` has one.
    void Remap(const std::function<Object*(const Object*)>& map);

private:
    struct Call {
        Ref<Object> target;
        const rt::MethodInfo* method = nullptr;
        bool passesEventValue = false;
        std::vector<rt::Value> arguments;  // the fixed argument, converted to the parameter's type
    };
    std::vector<const rt::TypeInfo*> eventParameters_;
    std::vector<Call> calls_;
};

}  // namespace engine
