/*
 * Binds calls described by data to methods found through the type registry, and runs them when an
 * event fires. Add does the type checks up front: it finds the component and method, checks the
 * parameter and converts a fixed argument once, so Invoke only has to resolve each target and pass
 * either the stored argument or the event's first value. Targets are held through a Ref, not
 * owned.
 */
#include "platform/engine/stored_calls.h"

#include <cstdint>
#include <limits>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/type_registry.h"

namespace engine {

namespace {

constexpr auto kMethods = rt::BindingFlags::Instance | rt::BindingFlags::Public;

std::string KindOf(const rt::Value& v) {
    if (v.TryGet<bool>()) return "a boolean";
    if (v.TryGet<std::int64_t>()) return "an integer";
    if (v.TryGet<double>()) return "a number";
    if (v.TryGet<std::string>()) return "a text";
    return "a value of another kind";
}

// The fixed argument as a value of the parameter's type; null when it is of another kind.
std::optional<rt::Value> Convert(const rt::Value& v, const rt::TypeInfo& parameter) {
    const auto* i = v.TryGet<std::int64_t>();
    const auto* d = v.TryGet<double>();
    // An enum parameter counts as Other and is refused here, whatever its Code().
    switch (parameter.IsEnum() ? rt::TypeCode::Other : parameter.Code()) {
        case rt::TypeCode::Boolean:
            if (const auto* b = v.TryGet<bool>()) return rt::Value(*b);
            return std::nullopt;
        case rt::TypeCode::Int32:
            // The data holds 64-bit integers, so the range is checked before narrowing: 3000000000
            // gives null, and Add then reports "found an integer out of its range". A double is
            // not accepted, even 2.0.
            if (i && *i >= std::numeric_limits<std::int32_t>::min() && *i <= std::numeric_limits<std::int32_t>::max())
                return rt::Value(static_cast<std::int32_t>(*i));
            return std::nullopt;
        case rt::TypeCode::Single:
            // A number written as 3 may arrive as an integer, so it is accepted and becomes 3.0f.
            if (i) return rt::Value(static_cast<float>(*i));
            if (d) return rt::Value(static_cast<float>(*d));
            return std::nullopt;
        case rt::TypeCode::String:
            if (const auto* s = v.TryGet<std::string>()) return rt::Value(*s);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Must list the same types as Convert. Asking this first lets Add tell a parameter that no data
// can fill from an argument of the wrong kind.
bool Passable(const rt::TypeInfo& parameter) {
    if (parameter.IsEnum()) return false;
    switch (parameter.Code()) {
        case rt::TypeCode::Boolean:
        case rt::TypeCode::Int32:
        case rt::TypeCode::Single:
        case rt::TypeCode::String: return true;
        default: return false;
    }
}

}  // namespace

std::optional<StoredCalls::Fault> StoredCalls::Add(const Binding& binding, GameObject& target) {
    Call call;
    Object* owner = nullptr;
    if (!binding.component.empty()) {
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(binding.component);
        if (!type) return Fault{"component", "unknown type \"" + binding.component + "\""};
        owner = target.GetComponent(*type);
        if (!owner) return Fault{"component", "the object \"" + target.name() + "\" has no " + binding.component};
        try {
            call.method = type->GetMethod(binding.method, kMethods);
        } catch (const rt::AmbiguousMatchException&) {
            return Fault{"method", binding.component + " has several methods \"" + binding.method + "\""};
        }
        if (!call.method) return Fault{"method", "no method \"" + binding.method + "\" in " + binding.component};
    } else {
        // The search goes on after a match, since a second component with the method makes the
        // binding ambiguous and must fail instead of depending on component order.
        for (const auto& c : target.components()) {
            if (!c->IsAlive()) continue;
            const rt::MethodInfo* m = nullptr;
            try {
                m = c->GetType().GetMethod(binding.method, kMethods);
            } catch (const rt::AmbiguousMatchException&) {
                return Fault{"method", c->GetType().FullName() + " has several methods \"" + binding.method + "\""};
            }
            if (!m) continue;
            if (owner)
                return Fault{"method", "several components of \"" + target.name() + "\" have a method \"" + binding.method +
                                           "\"; name one in \"component\""};
            owner = c.get();
            call.method = m;
        }
        if (!owner) return Fault{"method", "no component of \"" + target.name() + "\" has a method \"" + binding.method + "\""};
    }
    // Uses the declaring type, which for an inherited method is a base of the component named in
    // the data.
    const std::string name = call.method->DeclaringType().FullName() + "." + call.method->Name();
    const auto& parameters = call.method->ParameterTypes();
    if (parameters.size() > 1)
        return Fault{"method", name + " takes " + std::to_string(parameters.size()) +
                                   " parameters; a stored call passes at most one"};
    if (parameters.empty()) {
        if (!binding.argument.IsNull()) return Fault{"argument", name + " takes no parameter"};
    } else {
        const rt::TypeInfo& p = *parameters[0];
        if (!Passable(p)) return Fault{"method", name + " takes " + p.FullName() + ", which a stored call cannot pass"};
        if (binding.argument.IsNull()) {
            // Types are compared by address, so the event's value must be of exactly the
            // parameter's type; no conversion such as integer to float is made for it.
            if (eventParameters_.empty() || eventParameters_[0] != &p)
                return Fault{"argument", name + " takes " + p.FullName() + " and the event passes none: give an \"argument\""};
            call.passesEventValue = true;
        } else {
            auto converted = Convert(binding.argument, p);
            if (!converted)
                return Fault{"argument", name + " takes " + p.FullName() + ", found " + KindOf(binding.argument) +
                                             (binding.argument.TryGet<std::int64_t>() && p.Code() == rt::TypeCode::Int32 ? " out of its range" : "")};
            call.arguments.push_back(std::move(*converted));
        }
    }
    call.target = owner;
    calls_.push_back(std::move(call));
    return std::nullopt;
}

std::string StoredCalls::Describe(size_t i) const {
    const Call& c = calls_.at(i);
    return c.method->DeclaringType().FullName() + "." + c.method->Name();
}

void StoredCalls::Invoke(const std::vector<rt::Value>& eventValues) const {
    // A call may change the list (a reload, a rebind): run the list as it was.
    const std::vector<Call> calls = calls_;
    for (const Call& c : calls) {
        // Resolved just before the call, so a target destroyed by an earlier call in this run is
        // skipped as well.
        Object* target = c.target.Get();
        if (!target) continue;
        if (c.passesEventValue)
            c.method->Invoke(target, {eventValues.empty() ? rt::Value() : eventValues[0]});
        else
            c.method->Invoke(target, c.arguments);
    }
}

// A target for which map returns null stays as it was, so a call to an object outside the copied
// tree still reaches that object. map is also asked about destroyed targets and must accept null.
void StoredCalls::Remap(const std::function<Object*(const Object*)>& map) {
    for (Call& c : calls_)
        if (Object* copy = map(c.target.Get())) c.target = copy;
}

}  // namespace engine
